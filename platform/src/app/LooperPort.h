// The port of a looper: a bounded inbox that any thread posts to without taking the looper's
// lock, and that outlives the looper for the messengers that still point at it.
#ifndef APP_LOOPER_PORT_H
#define APP_LOOPER_PORT_H

#include <OS.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class BHandler;
class BLooper;
class BMessage;
class BMessageQueue;

namespace app_internal {

class LooperPort {
public:
    LooperPort(BLooper* looper, int32 capacity);

    // Posts a copy of message for target (or, when preferred, the looper's preferred
    // handler). A full port waits up to timeout: B_WOULD_BLOCK for 0, B_TIMED_OUT after a
    // wait; a closed port gives B_BAD_PORT_ID.
    status_t Post(const BMessage& message, BHandler* target, uint64 token, bool preferred,
                  bigtime_t timeout);
    // The quit request of another thread; always taken while the port is open.
    status_t PostQuit();

    // Moves every pending message into queue, oldest first, waiting for one first when
    // wait is true. False once the port is closed.
    bool Drain(BMessageQueue* queue, bool wait);

    // Refuses every later post and deletes what is pending; the looper calls it first thing
    // when it is destroyed.
    void Close();
    bool IsOpen() const;
    int32 CountPending() const;

    // Calls use with the looper while the port is held open, so the looper cannot be
    // destroyed meanwhile. False (use not called) once closed. use must not block.
    bool WithLooper(const std::function<void(BLooper*)>& use) const;

private:
    status_t Push(std::unique_ptr<BMessage> message, bool ignoreCapacity, bigtime_t timeout);

    mutable std::mutex fMutex;
    std::condition_variable fArrived;
    std::condition_variable fRoom;
    std::deque<std::unique_ptr<BMessage>> fPending;
    const size_t fCapacity;
    BLooper* fLooper;
    bool fOpen = true;
};

}  // namespace app_internal

#endif  // APP_LOOPER_PORT_H
