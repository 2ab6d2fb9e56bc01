// BMessageRunner: one timer thread per runner, sleeping on a condition until the next send.
#include <Message.h>
#include <MessageRunner.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using Clock = std::chrono::steady_clock;

// State shared by the runner's methods and its thread. The mutex guards the schedule and the two
// flags; target, replyTo and message are const, so Loop can read them while it is unlocked.
struct BMessageRunner::Timer {
    Timer(BMessenger target, const BMessage& message, bigtime_t interval, int32 count,
          BMessenger replyTo)
        : target(target),
          replyTo(replyTo),
          message(message),
          interval(interval),
          remaining(count < 0 ? -1 : count),
          next(Clock::now() + std::chrono::microseconds(interval)) {}

    void Loop();

    std::mutex mutex;
    std::condition_variable changed;
    const BMessenger target;
    const BMessenger replyTo;
    const BMessage message;
    bigtime_t interval;
    int32 remaining;  // -1: without end
    Clock::time_point next;
    // Raised by every change of the schedule, so that the waiting thread looks again.
    uint64 generation = 0;
    // Set when the count runs out, SetCount is given 0, or the target's port is gone. It is never
    // cleared, and SetInterval, SetCount and GetInfo answer B_BAD_VALUE from then on.
    bool finished = false;
    bool stopping = false;
    std::thread thread;
};

void BMessageRunner::Timer::Loop() {
    pthread_setname_np(pthread_self(), "message runner");
    std::unique_lock<std::mutex> guard(mutex);
    while (!stopping && !finished) {
        const uint64 seen = generation;
        // True means a stop or a new schedule, so nothing is sent and the loop starts over with
        // the current due time. False means the due time was reached; a spurious wakeup goes back
        // to waiting.
        if (changed.wait_until(guard, next, [&] { return stopping || generation != seen; })) {
            continue;
        }
        // Counted before the send: with a count of 1 this raises finished, yet the message below
        // still goes out before the loop ends. A count of -1 is never lowered.
        if (remaining > 0 && --remaining == 0) finished = true;
        const Clock::time_point now = Clock::now();
        // Steps from the due time, not from now, so small delays do not add up. With an interval
        // of 100 ms and a send due at 1000, waking at 1003 gives 1100; waking at 1250 finds 1100
        // already past and gives 1350.
        next += std::chrono::microseconds(interval);
        if (next <= now)
            next = now + std::chrono::microseconds(interval);  // no bursts after a stall

        BMessage copy(message);
        // Sending without the mutex keeps SetInterval, SetCount and the destructor from waiting on
        // the target. Changes they make meanwhile are seen when the loop tests its flags again.
        guard.unlock();
        // Without waiting: a target whose port is full loses this message, as a timer must
        // not stall behind a busy looper.
        const status_t status = target.SendMessage(&copy, replyTo, 0);
        guard.lock();
        if (status == B_BAD_PORT_ID) finished = true;
    }
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count)
    : fInitError(B_NO_INIT) {
    Start(target, message, interval, count, BMessenger());
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                               int32 count)
    : fInitError(B_NO_INIT) {
    Start(target, &message, interval, count, BMessenger());
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : fInitError(B_NO_INIT) {
    Start(target, message, interval, count, replyTo);
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : fInitError(B_NO_INIT) {
    Start(target, &message, interval, count, replyTo);
}

void BMessageRunner::Start(BMessenger target, const BMessage* message, bigtime_t interval,
                           int32 count, BMessenger replyTo) {
    if (message == NULL || !target.IsValid() || interval <= 0 || count == 0) {
        fInitError = B_BAD_VALUE;
        return;
    }
    fTimer.reset(new Timer(target, *message, interval, count, replyTo));
    Timer* timer = fTimer.get();
    // Started only once the Timer is complete. The raw pointer stays valid because the destructor
    // joins the thread before fTimer is released.
    fTimer->thread = std::thread([timer] { timer->Loop(); });
    fInitError = B_OK;
}

BMessageRunner::~BMessageRunner() {
    if (!fTimer) return;
    {
        std::lock_guard<std::mutex> guard(fTimer->mutex);
        // Set under the mutex, so the change cannot fall between the thread's test of the flag and
        // its sleep, where the notification would be lost.
        fTimer->stopping = true;
        fTimer->changed.notify_all();
    }
    // Joined after the mutex is released, since Loop must take it again to leave its wait.
    fTimer->thread.join();
}

status_t BMessageRunner::InitCheck() const { return fInitError; }

status_t BMessageRunner::SetInterval(bigtime_t interval) {
    if (!fTimer || interval <= 0) return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(fTimer->mutex);
    if (fTimer->finished) return B_BAD_VALUE;
    fTimer->interval = interval;
    // The new interval runs from this call, not from the last send: changing to 2 s makes the next
    // message due 2 s from now.
    fTimer->next = Clock::now() + std::chrono::microseconds(interval);
    fTimer->generation++;
    fTimer->changed.notify_all();
    return B_OK;
}

status_t BMessageRunner::SetCount(int32 count) {
    if (!fTimer) return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(fTimer->mutex);
    if (fTimer->finished) return B_BAD_VALUE;
    // Replaces the number of sends still to come and leaves the due time alone; a negative count
    // becomes -1, which GetInfo reports as it is.
    fTimer->remaining = count < 0 ? -1 : count;
    if (count == 0) fTimer->finished = true;
    fTimer->generation++;
    fTimer->changed.notify_all();
    return B_OK;
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const {
    // B_OK here also means that fTimer exists, as Start sets it only after creating the timer.
    if (fInitError != B_OK) return fInitError;
    std::lock_guard<std::mutex> guard(fTimer->mutex);
    if (fTimer->finished) return B_BAD_VALUE;
    if (interval != NULL) *interval = fTimer->interval;
    if (count != NULL) *count = fTimer->remaining;
    return B_OK;
}
