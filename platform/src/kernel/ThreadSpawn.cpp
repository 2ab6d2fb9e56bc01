// Threads made by spawn_thread: created suspended, started by resume_thread, joined by
// wait_for_thread; and snooze.
#include <OS.h>

#include <errno.h>
#include <pthread.h>
#include <string.h>
#include <time.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kernel/ThreadCache.h"

namespace wisp_kernel {

namespace {
struct SpawnedThread {
    thread_func function = nullptr;
    void* data = nullptr;
    std::string name;
    int32 priority = B_NORMAL_PRIORITY;
    team_id team = 0;  // the team that spawned it; a forked child sees none of these threads

    std::mutex lock;
    std::condition_variable changed;
    thread_id id = 0;  // set by the new thread itself, the one place that knows its kernel id
    bool resumed = false;
    pthread_t handle{};
    status_t exitValue = B_OK;
};

std::mutex gThreadsLock;
std::map<thread_id, std::shared_ptr<SpawnedThread>> gThreads;

// Held across fork() so that the child never inherits the table locked by a thread it lacks.
[[maybe_unused]] const int kForkHandler = pthread_atfork(
    [] { gThreadsLock.lock(); }, [] { gThreadsLock.unlock(); }, [] { gThreadsLock.unlock(); });

// The kernel keeps at most 15 bytes of a thread's name.
constexpr size_t kKernelNameLength = 15;

void* RunSpawnedThread(void* argument) {
    // The thread keeps its own reference: wait_for_thread may drop the table's meanwhile.
    std::shared_ptr<SpawnedThread> thread =
        std::move(*static_cast<std::shared_ptr<SpawnedThread>*>(argument));
    delete static_cast<std::shared_ptr<SpawnedThread>*>(argument);
    pthread_setname_np(pthread_self(), thread->name.substr(0, kKernelNameLength).c_str());
    SetCurrentThreadPriority(thread->priority);
    {
        std::unique_lock<std::mutex> hold(thread->lock);
        thread->id = CurrentThread();
        thread->changed.notify_all();
        thread->changed.wait(hold, [&] { return thread->resumed; });
    }
    thread->exitValue = thread->function(thread->data);
    return nullptr;
}

std::shared_ptr<SpawnedThread> FindSpawnedThread(thread_id id) {
    std::lock_guard<std::mutex> hold(gThreadsLock);
    auto found = gThreads.find(id);
    if (found == gThreads.end() || found->second->team != CurrentTeam()) return nullptr;
    return found->second;
}

// Starts a suspended thread; false when it was started before.
bool Resume(SpawnedThread* thread) {
    std::lock_guard<std::mutex> hold(thread->lock);
    if (thread->resumed) return false;
    thread->resumed = true;
    thread->changed.notify_all();
    return true;
}
}  // namespace

int32 SpawnedThreadPriority(thread_id id) {
    std::shared_ptr<SpawnedThread> thread = FindSpawnedThread(id);
    return thread ? thread->priority : B_NORMAL_PRIORITY;
}

}  // namespace wisp_kernel

using wisp_kernel::SpawnedThread;

thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data) {
    if (function == nullptr) return B_BAD_VALUE;
    auto thread = std::make_shared<SpawnedThread>();
    thread->function = function;
    thread->data = data;
    thread->name = name ? name : "";
    thread->priority = priority;
    thread->team = wisp_kernel::CurrentTeam();

    auto* argument = new std::shared_ptr<SpawnedThread>(thread);
    int error = pthread_create(&thread->handle, nullptr, &wisp_kernel::RunSpawnedThread, argument);
    if (error != 0) {
        delete argument;
        return error == ENOMEM ? B_NO_MEMORY : B_NO_MORE_THREADS;
    }
    thread_id id;
    {
        std::unique_lock<std::mutex> hold(thread->lock);
        thread->changed.wait(hold, [&] { return thread->id != 0; });
        id = thread->id;
    }
    std::lock_guard<std::mutex> hold(wisp_kernel::gThreadsLock);
    wisp_kernel::gThreads[id] = thread;
    return id;
}

status_t resume_thread(thread_id id) {
    std::shared_ptr<SpawnedThread> thread = wisp_kernel::FindSpawnedThread(id);
    if (!thread) return B_BAD_THREAD_ID;
    return wisp_kernel::Resume(thread.get()) ? B_OK : B_BAD_THREAD_STATE;
}

status_t wait_for_thread(thread_id id, status_t* exitValue) {
    if (id == wisp_kernel::CurrentThread()) return B_BAD_THREAD_ID;  // it would never return
    std::shared_ptr<SpawnedThread> thread;
    {
        // Taken out of the table: a thread can be joined once.
        std::lock_guard<std::mutex> hold(wisp_kernel::gThreadsLock);
        auto found = wisp_kernel::gThreads.find(id);
        if (found == wisp_kernel::gThreads.end() ||
            found->second->team != wisp_kernel::CurrentTeam()) {
            return B_BAD_THREAD_ID;
        }
        thread = std::move(found->second);
        wisp_kernel::gThreads.erase(found);
    }
    // A thread that was never resumed is started, or the wait would never end.
    wisp_kernel::Resume(thread.get());
    pthread_join(thread->handle, nullptr);
    if (exitValue) *exitValue = thread->exitValue;
    return B_OK;
}

status_t snooze(bigtime_t microseconds) {
    if (microseconds <= 0) return B_OK;
    // An absolute deadline, so that a signal handler that interrupts the sleep does not make
    // it longer or shorter.
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(microseconds / 1000000);
    deadline.tv_nsec += static_cast<long>(microseconds % 1000000) * 1000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    return B_OK;
}
