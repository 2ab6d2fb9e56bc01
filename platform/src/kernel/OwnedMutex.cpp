#include "kernel/OwnedMutex.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "kernel/ThreadCache.h"

namespace wisp_kernel {

bool OwnedMutex::Lock(bool tryOnly) {
    thread_id self = CurrentThread();
    // Only this thread stores its own id here, so the id is never seen by mistake.
    if (fOwner.load(std::memory_order_relaxed) == self) return false;
    if ((tryOnly ? pthread_mutex_trylock(&fMutex) : pthread_mutex_lock(&fMutex)) != 0) {
        return false;
    }
    fOwner.store(self, std::memory_order_relaxed);
    return true;
}

void OwnedMutex::Unlock() {
    fOwner.store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&fMutex);
}

void OwnedMutex::BeforeFork() {
    bool taken = Lock();
    // Held now, by this thread either way.
    fTakenForFork = taken;
    fForkingThread = CurrentThread();
}

void OwnedMutex::AfterForkInParent() {
    if (fTakenForFork) {
        fTakenForFork = false;
        Unlock();
    }
}

void OwnedMutex::AfterForkInChild() {
    if (fTakenForFork) {
        fTakenForFork = false;
        Unlock();
        return;
    }
    // The forking thread held it in the code the handler interrupted, and goes on with that
    // code here: the lock stays its own, under the id it has in the child (read from the
    // kernel, as the cached id may not have been renewed yet).
    if (fOwner.load(std::memory_order_relaxed) == fForkingThread) {
        fOwner.store(static_cast<thread_id>(syscall(SYS_gettid)), std::memory_order_relaxed);
    }
}

}  // namespace wisp_kernel
