// The recursive lock: one mutex guards owner, depth and the waiter count.
#include "app/RecursiveLock.h"

#include <chrono>

#include "app/ThreadIds.h"

namespace app_internal {

// Implements a lock that its owning thread may take again and again. fMutex is held just while the
// fields are read or changed, so owning the lock means that fOwner is the thread's id, not that
// fMutex is held. Lock deepens the caller's own hold, claims a free lock or waits on fReleased,
// which is notified when the last level goes and on Close. UnlockFully hands back the depth that
// Relock needs to restore the hold.
status_t RecursiveLock::Lock(bigtime_t timeout) {
    const thread_id self = CurrentThread();
    std::unique_lock<std::mutex> guard(fMutex);
    if (fClosed) return B_BAD_VALUE;
    if (fOwner == self) {
        fDepth++;
        return B_OK;
    }
    if (fOwner != -1) {
        if (timeout <= 0) return B_WOULD_BLOCK;
        fWaiters++;
        // Tested again under fMutex after each wake-up: when several waiters wake, the first one
        // takes the lock and the rest go back to waiting.
        auto available = [this] { return fOwner == -1 || fClosed; };
        bool gotIt = true;
        if (timeout == B_INFINITE_TIMEOUT) {
            fReleased.wait(guard, available);
        } else {
            gotIt = fReleased.wait_for(guard, std::chrono::microseconds(timeout), available);
        }
        // Counted down before the returns below, so closing and timing out leave the waiter count
        // right too.
        fWaiters--;
        if (fClosed) return B_BAD_VALUE;
        if (!gotIt) return B_TIMED_OUT;
    }
    fOwner = self;
    fDepth = 1;
    return B_OK;
}

void RecursiveLock::Unlock() {
    std::lock_guard<std::mutex> guard(fMutex);
    if (fOwner != CurrentThread()) return;
    if (--fDepth == 0) {
        fOwner = -1;
        fReleased.notify_all();  // all: a timed-out waiter must not swallow the wake-up
    }
}

int32 RecursiveLock::UnlockFully() {
    std::lock_guard<std::mutex> guard(fMutex);
    if (fOwner != CurrentThread()) return 0;
    const int32 depth = fDepth;
    fDepth = 0;
    fOwner = -1;
    fReleased.notify_all();
    return depth;
}

status_t RecursiveLock::Relock(int32 depth) {
    if (depth <= 0) return B_OK;
    status_t status = Lock();
    if (status != B_OK) return status;
    std::lock_guard<std::mutex> guard(fMutex);
    // Lock has already added one level. After UnlockFully returned 3, Lock brings the depth to 1
    // and this adds the other 2. The guard is taken after Lock returns because fMutex is not
    // recursive.
    fDepth += depth - 1;
    return B_OK;
}

void RecursiveLock::Close() {
    std::lock_guard<std::mutex> guard(fMutex);
    fClosed = true;
    // With no owner left, a later Unlock by the former owner returns without touching the depth.
    fOwner = -1;
    fDepth = 0;
    fReleased.notify_all();
}

bool RecursiveLock::IsLocked() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return fOwner != -1 && fOwner == CurrentThread();
}

thread_id RecursiveLock::Owner() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return fOwner;
}

int32 RecursiveLock::CountLocks() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return fDepth;
}

int32 RecursiveLock::CountRequests() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return (fOwner != -1 ? 1 : 0) + fWaiters;
}

int32 RecursiveLock::CountWaiters() const {
    std::lock_guard<std::mutex> guard(fMutex);
    return fWaiters;
}

}  // namespace app_internal
