// The looper port: a mutex-guarded deque with two conditions, for arrivals and for room.
#include "app/LooperPort.h"

#include <MessageQueue.h>

#include <chrono>

#include "app/Commands.h"
#include "app/PostedMessage.h"

namespace app_internal {

// Carries messages from posting threads to a looper's queue: Post and PostQuit wrap a message and
// hand it to Push, which appends it to fPending, and Drain moves the whole batch on. fMutex guards
// fPending, fLooper and fOpen; fArrived wakes a waiting Drain and fRoom wakes posters held up by a
// full port. Close ends both waits for good, since nothing here reopens the port. A capacity of
// zero or less is taken as 1.
LooperPort::LooperPort(BLooper* looper, int32 capacity)
    : fCapacity(capacity > 0 ? static_cast<size_t>(capacity) : 1), fLooper(looper) {}

status_t LooperPort::Post(const BMessage& message, BHandler* target, uint64 token, bool preferred,
                          bigtime_t timeout) {
    std::unique_ptr<BMessage> copy(new PostedMessage(message, target, token, preferred));
    return Push(std::move(copy), false, timeout);
}

// Ignores the capacity: with a capacity of 2 and two messages pending, the quit becomes the third
// instead of waiting for room.
status_t LooperPort::PostQuit() {
    std::unique_ptr<BMessage> quit(new PostedMessage(BMessage(kQuitCommand), NULL, 0, true));
    return Push(std::move(quit), true, 0);
}

status_t LooperPort::Push(std::unique_ptr<BMessage> message, bool ignoreCapacity,
                          bigtime_t timeout) {
    std::unique_lock<std::mutex> guard(fMutex);
    // Counts a closed port as having room, so that Close ends the wait and the check below answers
    // B_BAD_PORT_ID.
    auto hasRoom = [this] { return !fOpen || fPending.size() < fCapacity; };
    if (!ignoreCapacity && !hasRoom()) {
        if (timeout <= 0) return B_WOULD_BLOCK;
        if (timeout == B_INFINITE_TIMEOUT) {
            fRoom.wait(guard, hasRoom);
        } else if (!fRoom.wait_for(guard, std::chrono::microseconds(timeout), hasRoom)) {
            return B_TIMED_OUT;
        }
    }
    if (!fOpen) return B_BAD_PORT_ID;
    fPending.push_back(std::move(message));
    fArrived.notify_one();
    return B_OK;
}

bool LooperPort::Drain(BMessageQueue* queue, bool wait) {
    std::deque<std::unique_ptr<BMessage>> taken;
    {
        std::unique_lock<std::mutex> guard(fMutex);
        if (wait) fArrived.wait(guard, [this] { return !fOpen || !fPending.empty(); });
        if (!fOpen) return false;
        taken.swap(fPending);
        // One swap frees all the slots, so every waiting poster is woken, not just one.
        fRoom.notify_all();
    }
    // Into the queue outside the port's mutex: the queue's lock may be held by a thread that
    // is posting to this port.
    for (auto& message : taken) queue->AddMessage(message.release());
    return true;
}

void LooperPort::Close() {
    // Declared outside the locked block, so that the dropped messages are destroyed after fMutex
    // is released.
    std::deque<std::unique_ptr<BMessage>> dropped;
    {
        std::lock_guard<std::mutex> guard(fMutex);
        fOpen = false;
        fLooper = NULL;
        dropped.swap(fPending);
        fArrived.notify_all();
        fRoom.notify_all();
    }
}

bool LooperPort::IsOpen() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return fOpen;
}

int32 LooperPort::CountPending() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return static_cast<int32>(fPending.size());
}

bool LooperPort::WithLooper(const std::function<void(BLooper*)>& use) const {
    std::lock_guard<std::mutex> guard(fMutex);
    if (!fOpen) return false;
    // Runs under fMutex, which is not recursive: use must not call back into this port.
    use(fLooper);
    return true;
}

}  // namespace app_internal
