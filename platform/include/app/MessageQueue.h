// BMessageQueue: the ordered, lockable list of messages that a looper dispatches from.
#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <Locker.h>
#include <Message.h>
#include <SupportDefs.h>

#include <deque>
#include <memory>

class BMessage;

namespace app_internal {
class RecursiveLock;
}

// The queue owns the messages it holds and deletes those still in it when it is destroyed;
// NextMessage and RemoveMessage hand a message back to the caller. Every operation takes the
// queue's lock, so a thread that holds it with Lock() sees a stable queue.
class BMessageQueue {
public:
    BMessageQueue();
    virtual ~BMessageQueue();

    void AddMessage(BMessage* message);
    void RemoveMessage(BMessage* message);

    int32 CountMessages() const;
    bool IsEmpty() const;

    // The message at index (0 is the oldest), or the index-th one with the command what.
    BMessage* FindMessage(int32 index) const;
    BMessage* FindMessage(uint32 what, int32 index = 0) const;

    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // Takes the oldest message out of the queue; NULL when it is empty.
    BMessage* NextMessage();
    bool IsNextMessage(const BMessage* message) const;

private:
    BMessageQueue(const BMessageQueue&) = delete;
    BMessageQueue& operator=(const BMessageQueue&) = delete;

    std::unique_ptr<app_internal::RecursiveLock> fLock;
    std::deque<BMessage*> fMessages;
};

#endif  // _MESSAGE_QUEUE_H
