// BInvoker: a message and a target; Invoke() sends the one to the other.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <Messenger.h>
#include <OS.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
    BInvoker();
    // The invoker owns message. The timeout starts infinite.
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = NULL);
    BInvoker(BMessage* message, BMessenger target);
    virtual ~BInvoker();

    // Replaces (and deletes) the message; NULL leaves none.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage; }
    // The message's command, 0 without a message.
    uint32 Command() const;

    // The target as BMessenger takes it; a failed target leaves the invoker without one.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = NULL);
    virtual status_t SetTarget(BMessenger messenger);
    bool IsTargetLocal() const;
    BHandler* Target(BLooper** looper = NULL) const;
    BMessenger Messenger() const { return fMessenger; }

    virtual status_t SetHandlerForReply(BHandler* handler);
    BHandler* HandlerForReply() const { return fReplyTo; }

    // Sends message (or, when NULL, the invoker's own) to the target; B_BAD_VALUE without a
    // message, B_BAD_PORT_ID without a live target.
    virtual status_t Invoke(BMessage* message = NULL);

    // How long Invoke may wait for room in the target's port.
    status_t SetTimeout(bigtime_t timeout);
    bigtime_t Timeout() const { return fTimeout; }

private:
    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    BMessage* fMessage;
    BMessenger fMessenger;
    BHandler* fReplyTo;
    bigtime_t fTimeout;
};

#endif  // _INVOKER_H
