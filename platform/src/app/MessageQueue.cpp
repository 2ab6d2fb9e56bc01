// BMessageQueue: a deque of owned messages behind a recursive lock.
#include <Message.h>
#include <MessageQueue.h>

#include <algorithm>

#include "app/RecursiveLock.h"

using app_internal::RecursiveLock;

namespace {

// Holds the queue's lock for one operation; the queue's lock is never closed, so Lock with
// an infinite timeout always succeeds.
class QueueGuard {
public:
    explicit QueueGuard(RecursiveLock& lock) : fLock(lock) { fLock.Lock(); }
    ~QueueGuard() { fLock.Unlock(); }

private:
    RecursiveLock& fLock;
};

}  // namespace

BMessageQueue::BMessageQueue() : fLock(new RecursiveLock) {}

BMessageQueue::~BMessageQueue() {
    // Messages still queued belong to the queue and die with it. No lock is taken, so no other
    // thread may still be using the queue.
    for (BMessage* message : fMessages) delete message;
}

void BMessageQueue::AddMessage(BMessage* message) {
    if (message == NULL) return;
    QueueGuard guard(*fLock);
    fMessages.push_back(message);
}

// Takes out the pointer without deleting the message, so the caller owns it afterwards; a message
// that is not queued changes nothing.
void BMessageQueue::RemoveMessage(BMessage* message) {
    QueueGuard guard(*fLock);
    auto found = std::find(fMessages.begin(), fMessages.end(), message);
    if (found != fMessages.end()) fMessages.erase(found);
}

int32 BMessageQueue::CountMessages() const {
    QueueGuard guard(*fLock);
    return static_cast<int32>(fMessages.size());
}

bool BMessageQueue::IsEmpty() const {
    QueueGuard guard(*fLock);
    return fMessages.empty();
}

BMessage* BMessageQueue::FindMessage(int32 index) const {
    QueueGuard guard(*fLock);
    if (index < 0 || static_cast<size_t>(index) >= fMessages.size()) return NULL;
    return fMessages[index];
}

BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const {
    QueueGuard guard(*fLock);
    if (index < 0) return NULL;
    for (BMessage* message : fMessages) {
        // The index counts down only on a match. With messages A, B, A and index 1, the first A
        // lowers it to 0, B is skipped, and the second A is returned, still owned by the queue.
        if (message->what == what && index-- == 0) return message;
    }
    return NULL;
}

// As the lock is recursive, a caller can hold it across several calls, such as IsNextMessage and
// then NextMessage, and no other thread changes the queue in between.
bool BMessageQueue::Lock() { return fLock->Lock() == B_OK; }

void BMessageQueue::Unlock() { fLock->Unlock(); }

bool BMessageQueue::IsLocked() const { return fLock->IsLocked(); }

// Hands the front message to the caller, who must delete it; NULL when the queue is empty.
BMessage* BMessageQueue::NextMessage() {
    QueueGuard guard(*fLock);
    if (fMessages.empty()) return NULL;
    BMessage* message = fMessages.front();
    fMessages.pop_front();
    return message;
}

bool BMessageQueue::IsNextMessage(const BMessage* message) const {
    QueueGuard guard(*fLock);
    return !fMessages.empty() && fMessages.front() == message;
}
