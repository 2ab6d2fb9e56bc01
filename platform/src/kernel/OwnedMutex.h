// A mutex that knows which thread holds it, for the locks a write to a port may take. A signal
// handler that interrupted the holder and writes itself must not wait for the lock (it would
// wait for ever): Lock says no at once, and the write gives up as when there is no room. The
// same goes for a fork() from such a handler: the lock is held across fork() unless the forking
// thread holds it already, and then it stays held in the child by that thread under its new id,
// for the interrupted code to give back when it goes on.
#ifndef PLATFORM_KERNEL_OWNED_MUTEX_H
#define PLATFORM_KERNEL_OWNED_MUTEX_H

#include <OS.h>
#include <pthread.h>

#include <atomic>

namespace wisp_kernel {

class OwnedMutex {
public:
    // False, without waiting, when the calling thread holds the lock already; false when
    // `tryOnly` and another thread holds it; else waits for it.
    bool Lock(bool tryOnly = false);
    void Unlock();

    // The handlers of pthread_atfork, in the forking thread.
    void BeforeFork();
    void AfterForkInParent();
    void AfterForkInChild();

private:
    pthread_mutex_t fMutex = PTHREAD_MUTEX_INITIALIZER;
    std::atomic<thread_id> fOwner{0};
    // Set by BeforeFork: whether it took the lock, and which thread forks (both written while
    // the lock is held by that thread, so no other fork can change them meanwhile).
    bool fTakenForFork = false;
    thread_id fForkingThread = 0;
};

// Holds an OwnedMutex for a scope, when Lock said yes.
class OwnedHold {
public:
    explicit OwnedHold(OwnedMutex& mutex, bool tryOnly = false)
        : fMutex(mutex), fHeld(mutex.Lock(tryOnly)) {}
    ~OwnedHold() {
        if (fHeld) fMutex.Unlock();
    }
    OwnedHold(const OwnedHold&) = delete;
    OwnedHold& operator=(const OwnedHold&) = delete;
    bool Held() const { return fHeld; }

private:
    OwnedMutex& fMutex;
    bool fHeld;
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_OWNED_MUTEX_H
