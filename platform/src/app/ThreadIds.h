// Thread and team ids of the calling thread, as the kernel knows them.
#ifndef APP_THREAD_IDS_H
#define APP_THREAD_IDS_H

#include <OS.h>
#include <unistd.h>

namespace app_internal {

// The kernel thread id (the same number find_thread(NULL) gives), cached per thread; a fork
// child starts with one thread whose id differs from its parent's, so the cache is keyed by
// the process id as well.
inline thread_id CurrentThread() {
    thread_local pid_t cachedPid = -1;
    thread_local thread_id cachedThread = -1;
    const pid_t pid = getpid();
    if (pid != cachedPid) {
        cachedPid = pid;
        cachedThread = static_cast<thread_id>(gettid());
    }
    return cachedThread;
}

inline team_id CurrentTeam() { return static_cast<team_id>(getpid()); }

}  // namespace app_internal

#endif  // APP_THREAD_IDS_H
