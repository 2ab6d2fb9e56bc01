// The ids of the calling thread and team, cached so that the trace path makes no system call
// for them, and the priority a thread was spawned with.
#ifndef PLATFORM_KERNEL_THREAD_CACHE_H
#define PLATFORM_KERNEL_THREAD_CACHE_H

#include <OS.h>

#include <atomic>

namespace wisp_kernel {

// The kernel thread id of the calling thread; correct again in the child after fork().
thread_id CurrentThread();
// The process id; correct again in the child after fork().
team_id CurrentTeam();

// Makes a holder word of a table of per-thread places (a thread id, 0: free) the calling
// thread's, when it is free, holds a thread of the team that has ended, or holds the calling
// thread's id already (the id of an ended thread given again, or this thread's own, taken while
// a signal handler interrupted it). Atomics and tgkill: safe in a signal handler. Whether a
// holder has ended costs a system call: `askHolder` false takes free words only, so that a table
// is first searched for them with no call at all.
bool TakeForCallingThread(std::atomic<thread_id>* holder, bool askHolder = true);

// The priority given to spawn_thread for the calling thread (B_NORMAL_PRIORITY for threads
// that spawn_thread did not make).
int32 CurrentThreadPriority();
void SetCurrentThreadPriority(int32 priority);

// The priority of another thread of this team that spawn_thread made, B_NORMAL_PRIORITY for
// any other thread.
int32 SpawnedThreadPriority(thread_id thread);

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_THREAD_CACHE_H
