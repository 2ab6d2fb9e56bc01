// A recursive lock that knows its owner and its waiters: the lock of loopers, clipboards and
// message queues.
#ifndef APP_RECURSIVE_LOCK_H
#define APP_RECURSIVE_LOCK_H

#include <OS.h>

#include <condition_variable>
#include <mutex>

namespace app_internal {

class RecursiveLock {
public:
    // Waits at most timeout microseconds (B_INFINITE_TIMEOUT: no limit). B_OK, B_WOULD_BLOCK
    // for a zero timeout, B_TIMED_OUT, or B_BAD_VALUE once the lock is closed.
    status_t Lock(bigtime_t timeout = B_INFINITE_TIMEOUT);
    // Releases one level; a thread that does not own the lock changes nothing.
    void Unlock();

    // Releases every level the calling thread holds and returns how many that were, so that a
    // thread can step aside and take the same depth again with Relock.
    int32 UnlockFully();
    status_t Relock(int32 depth);

    // Wakes every waiter with a failure and makes every later Lock fail; the owner's levels
    // are dropped. Used when the object that the lock protects goes away.
    void Close();

    bool IsLocked() const;        // true only for the owning thread
    thread_id Owner() const;      // -1 when free
    int32 CountLocks() const;     // the owner's depth, 0 when free
    int32 CountRequests() const;  // the owner (when held) plus every waiting thread
    int32 CountWaiters() const;

private:
    mutable std::mutex fMutex;
    std::condition_variable fReleased;
    thread_id fOwner = -1;
    int32 fDepth = 0;
    int32 fWaiters = 0;
    bool fClosed = false;
};

}  // namespace app_internal

#endif  // APP_RECURSIVE_LOCK_H
