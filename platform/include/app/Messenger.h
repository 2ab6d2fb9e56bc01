// BMessenger: an address of a handler in a looper (or of a looper's preferred handler) that
// messages can be sent to from any thread.
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <Message.h>
#include <OS.h>

#include <memory>

class BHandler;
class BLooper;
class BMessage;

namespace app_internal {
class LooperPort;
}

// A messenger keeps the looper's port, not the looper: it stays safe to use after its looper
// is gone, and is then no longer valid.
class BMessenger {
public:
    BMessenger();
    // The running application with this signature (of this team, when team is not -1); in
    // this layer that can only be be_app. result: B_OK, B_BAD_VALUE without such an
    // application, B_BAD_TEAM_ID for another team.
    BMessenger(const char* signature, team_id team = -1, status_t* result = NULL);
    // handler (in its looper) or, with a NULL handler, the looper's preferred handler.
    // result: B_OK, B_BAD_VALUE with neither, B_BAD_HANDLER for a handler without a looper,
    // B_MISMATCHED_VALUES when the handler is not in looper.
    BMessenger(const BHandler* handler, const BLooper* looper = NULL, status_t* result = NULL);
    BMessenger(const BMessenger& other);
    BMessenger& operator=(const BMessenger& other);
    ~BMessenger();

    bool operator==(const BMessenger& other) const;
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

    status_t SetTo(const char* signature, team_id team = -1);
    status_t SetTo(const BHandler* handler, const BLooper* looper = NULL);

    bool IsTargetLocal() const;
    // The target handler, NULL for the preferred handler or when the target is gone; looper
    // (when not NULL) receives the looper, NULL when it is gone.
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    // Posts a copy of the message to the target's looper, waiting up to timeout for room in
    // its port. B_BAD_PORT_ID when the looper is gone. Replies are not carried.
    status_t SendMessage(uint32 command, BHandler* replyTo = NULL) const;
    status_t SendMessage(BMessage* message, BHandler* replyTo = NULL,
                         bigtime_t timeout = B_INFINITE_TIMEOUT) const;
    status_t SendMessage(BMessage* message, BMessenger replyTo,
                         bigtime_t timeout = B_INFINITE_TIMEOUT) const;

    // True while the target's looper exists.
    bool IsValid() const;
    // The target's team; -1 for a messenger that was never given a target.
    team_id Team() const;

private:
    std::shared_ptr<app_internal::LooperPort> fPort;
    BHandler* fHandler;
    uint64 fHandlerToken;
    bool fPreferred;
    team_id fTeam;
};

#endif  // _MESSENGER_H
