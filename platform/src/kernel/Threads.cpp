// The current thread and team, and what can be learnt about this team's threads.
#include <OS.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "kernel/OsName.h"
#include "kernel/ThreadCache.h"

namespace wisp_kernel {

namespace {
// 0: not looked up yet in this thread (no thread has id 0). Initial-exec: every trace reads it,
// and this model reads it in one instruction rather than through a call.
__attribute__((tls_model("initial-exec"))) thread_local thread_id tCurrentThread = 0;
thread_local int32 tPriority = B_NORMAL_PRIORITY;

struct StackRange {
    bool known = false;
    void* base = nullptr;
    void* end = nullptr;
};
// pthread_getattr_np reads /proc/self/maps for the main thread: do it once per thread.
thread_local StackRange tStack;

// Relaxed is enough: every thread computes the same value, and fork() is ordered with the
// child's own accesses.
std::atomic<team_id> gCurrentTeam{0};

// The kernel keeps at most 15 bytes of a thread's name.
constexpr size_t kKernelNameLength = 15;

// In the child of fork() the forking thread is the only thread, with a new id, in a new team.
void ResetIdsInChild() {
    tCurrentThread = static_cast<thread_id>(syscall(SYS_gettid));
    gCurrentTeam.store(static_cast<team_id>(getpid()), std::memory_order_relaxed);
}

[[maybe_unused]] const int kForkHandler = pthread_atfork(nullptr, nullptr, &ResetIdsInChild);

bool ThreadLives(thread_id thread) {
    int saved = errno;
    bool lives = syscall(SYS_tgkill, CurrentTeam(), thread, 0) == 0 || errno != ESRCH;
    errno = saved;
    return lives;
}

const StackRange& CurrentStack() {
    if (!tStack.known) {
        tStack.known = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* low = nullptr;
            size_t size = 0;
            if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
                tStack.base = low;
                tStack.end = static_cast<char*>(low) + size;
            }
            pthread_attr_destroy(&attributes);
        }
    }
    return tStack;
}

// Reads a small /proc file of this team's thread; false when it cannot be read.
bool ReadTaskFile(thread_id thread, const char* file, std::string* contents) {
    char path[64];
    snprintf(path, sizeof(path), "/proc/self/task/%d/%s", static_cast<int>(thread), file);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[512];
    ssize_t length = read(fd, buffer, sizeof(buffer) - 1);
    close(fd);
    if (length < 0) return false;
    contents->assign(buffer, static_cast<size_t>(length));
    return true;
}

struct StateLetter {
    char letter;
    thread_state state;
};

// The letters of the state field of /proc/<pid>/task/<tid>/stat.
constexpr StateLetter kStateLetters[] = {
    {'R', B_THREAD_RUNNING},   {'S', B_THREAD_ASLEEP},    {'I', B_THREAD_ASLEEP},
    {'D', B_THREAD_WAITING},   {'T', B_THREAD_SUSPENDED}, {'t', B_THREAD_SUSPENDED},
};

thread_state StateOfLetter(char letter) {
    for (const StateLetter& entry : kStateLetters) {
        if (entry.letter == letter) return entry.state;
    }
    return B_THREAD_WAITING;
}

// What the stat file of a thread of this team tells: "<tid> (<name>) <state> <ppid> <pgrp>
// <session> <tty> <tpgid> <flags> ...". The name may itself hold parentheses, so it ends at the
// last one.
struct TaskStat {
    std::string name;
    char state = '?';
    unsigned flags = 0;
};

// Set from the start of the thread's exit, before pthread_join returns.
constexpr unsigned kExitingFlag = 0x4;  // PF_EXITING

// False for a thread that is not (or no longer) one of this team's.
bool ReadLiveTask(thread_id thread, TaskStat* task) {
    std::string stat;
    if (!ReadTaskFile(thread, "stat", &stat)) return false;
    size_t nameStart = stat.find('(');
    size_t nameEnd = stat.rfind(')');
    if (nameStart == std::string::npos || nameEnd == std::string::npos || nameEnd < nameStart) {
        return false;
    }
    task->name = stat.substr(nameStart + 1, nameEnd - nameStart - 1);
    if (sscanf(stat.c_str() + nameEnd + 1, " %c %*d %*d %*d %*d %*d %u", &task->state,
               &task->flags) != 2) {
        return false;
    }
    return task->state != 'Z' && task->state != 'X' && (task->flags & kExitingFlag) == 0;
}

bool IsThreadIdText(const char* text) {
    if (*text == '\0') return false;
    for (; *text; text++) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}
}  // namespace

bool TakeForCallingThread(std::atomic<thread_id>* holder, bool askHolder) {
    thread_id self = CurrentThread();
    thread_id held = holder->load(std::memory_order_relaxed);
    if (held == self) return true;
    return (held == 0 || (askHolder && !ThreadLives(held))) &&
           holder->compare_exchange_strong(held, self, std::memory_order_relaxed);
}

thread_id CurrentThread() {
    if (tCurrentThread == 0) tCurrentThread = static_cast<thread_id>(syscall(SYS_gettid));
    return tCurrentThread;
}

team_id CurrentTeam() {
    team_id team = gCurrentTeam.load(std::memory_order_relaxed);
    if (team == 0) {
        team = static_cast<team_id>(getpid());
        gCurrentTeam.store(team, std::memory_order_relaxed);
    }
    return team;
}

int32 CurrentThreadPriority() { return tPriority; }

void SetCurrentThreadPriority(int32 priority) { tPriority = priority; }

}  // namespace wisp_kernel

using wisp_kernel::CurrentTeam;
using wisp_kernel::CurrentThread;

thread_id find_thread(const char* name) {
    if (name == nullptr) return CurrentThread();
    std::string wanted(name, strnlen(name, wisp_kernel::kKernelNameLength));
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return B_NAME_NOT_FOUND;
    thread_id found = B_NAME_NOT_FOUND;
    while (struct dirent* entry = readdir(tasks)) {
        if (!wisp_kernel::IsThreadIdText(entry->d_name)) continue;
        thread_id thread = static_cast<thread_id>(atoi(entry->d_name));
        wisp_kernel::TaskStat task;
        if (wisp_kernel::ReadLiveTask(thread, &task) && task.name == wanted) {
            found = thread;
            break;
        }
    }
    closedir(tasks);
    return found;
}

void wisp_get_current_ids(thread_id* thread, team_id* team) {
    // The caches read here directly: CurrentThread and CurrentTeam are exported, so calls to
    // them would go through the procedure linkage table.
    thread_id current = wisp_kernel::tCurrentThread;
    *thread = current != 0 ? current : CurrentThread();
    team_id cachedTeam = wisp_kernel::gCurrentTeam.load(std::memory_order_relaxed);
    *team = cachedTeam != 0 ? cachedTeam : CurrentTeam();
}

status_t get_thread_info(thread_id thread, thread_info* info) {
    if (info == nullptr) return B_BAD_VALUE;
    memset(info, 0, sizeof(*info));
    info->thread = thread;
    info->team = CurrentTeam();
    info->sem = -1;
    // The calling thread is the case of every trace: answered from the caches, with one call
    // for the name (which the thread may have changed since).
    if (thread == CurrentThread()) {
        char name[B_OS_NAME_LENGTH] = "";
        pthread_getname_np(pthread_self(), name, sizeof(name));
        wisp_kernel::CopyOsName(info->name, name);
        info->state = B_THREAD_RUNNING;
        info->priority = wisp_kernel::CurrentThreadPriority();
        const wisp_kernel::StackRange& stack = wisp_kernel::CurrentStack();
        info->stack_base = stack.base;
        info->stack_end = stack.end;
        return B_OK;
    }
    wisp_kernel::TaskStat task;
    if (thread <= 0 || !wisp_kernel::ReadLiveTask(thread, &task)) return B_BAD_THREAD_ID;
    wisp_kernel::CopyOsName(info->name, task.name.c_str());
    info->state = wisp_kernel::StateOfLetter(task.state);
    info->priority = wisp_kernel::SpawnedThreadPriority(thread);
    return B_OK;
}
