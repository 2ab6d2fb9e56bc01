// The locks a port write may take, and a signal handler or a fork() that comes while the
// calling thread holds one: nothing may wait for ever.
#include <OS.h>
#include <WispPorts.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "kernel/OwnedMutex.h"
#include "kernel/PortSocket.h"
#include "support/Watchdog.h"

namespace {

using wisp_kernel::OwnedMutex;
using wisp_test::Watchdog;

constexpr const char* kStuck = "stuck: a lock waited for by its own holder";

// Runs `handler` as a SIGUSR1 handler on the calling thread, at once.
void RaiseWithHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    struct sigaction previous;
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    ASSERT_EQ(pthread_kill(pthread_self(), SIGUSR1), 0);
    sigaction(SIGUSR1, &previous, nullptr);
}

OwnedMutex gMutex;
std::atomic<int> gHandlerLocked{-1};

void LockFromHandler(int) {
    bool locked = gMutex.Lock();
    if (locked) gMutex.Unlock();
    gHandlerLocked.store(locked ? 1 : 0);
}

TEST(OwnedMutexTest, TheHoldersHandlerGivesUpAndOtherThreadsWait) {
    Watchdog watchdog(20000000, kStuck);
    ASSERT_TRUE(gMutex.Lock());
    RaiseWithHandler(&LockFromHandler);
    EXPECT_EQ(gHandlerLocked.load(), 0);

    std::atomic<bool> tried{false}, locked{false};
    std::thread other([&] {
        EXPECT_FALSE(gMutex.Lock(true));  // held: a try says no
        tried.store(true);
        EXPECT_TRUE(gMutex.Lock());  // waits for the holder
        locked.store(true);
        gMutex.Unlock();
    });
    while (!tried.load()) snooze(1000);
    snooze(20000);
    EXPECT_FALSE(locked.load());
    gMutex.Unlock();
    other.join();
    EXPECT_TRUE(locked.load());

    // Free again, the handler takes it.
    RaiseWithHandler(&LockFromHandler);
    EXPECT_EQ(gHandlerLocked.load(), 1);
}

OwnedMutex gForkMutex;
[[maybe_unused]] const int kForkHandler =
    pthread_atfork([] { gForkMutex.BeforeFork(); }, [] { gForkMutex.AfterForkInParent(); },
                   [] { gForkMutex.AfterForkInChild(); });

// Forks; the child runs `check` and exits with its result. The child's exit status.
int ForkAndCheck(bool (*check)()) {
    pid_t child = fork();
    if (child == 0) _exit(check() ? 0 : 1);
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OwnedMutexTest, ForkWithTheLockHeldByTheForkingThread) {
    // As when a signal handler forks while the code it interrupted holds the lock: the fork
    // does not wait, and in the child the lock is still the forking thread's, to give back.
    Watchdog watchdog(20000000, kStuck);
    ASSERT_TRUE(gForkMutex.Lock());
    int child = ForkAndCheck([] {
        if (gForkMutex.Lock(true)) return false;  // must still be its own
        gForkMutex.Unlock();
        if (!gForkMutex.Lock(true)) return false;
        gForkMutex.Unlock();
        return true;
    });
    EXPECT_EQ(child, 0);
    EXPECT_FALSE(gForkMutex.Lock(true));  // the parent's thread still holds it
    gForkMutex.Unlock();
    EXPECT_TRUE(gForkMutex.Lock(true));
    gForkMutex.Unlock();
}

TEST(OwnedMutexTest, ForkWaitsForAnotherHolderAndTheChildFindsItFree) {
    Watchdog watchdog(20000000, kStuck);
    std::atomic<bool> held{false};
    std::thread holder([&] {
        ASSERT_TRUE(gForkMutex.Lock());
        held.store(true);
        snooze(50000);
        gForkMutex.Unlock();
    });
    while (!held.load()) snooze(1000);
    int child = ForkAndCheck([] {
        if (!gForkMutex.Lock(true)) return false;  // the holder does not exist here
        gForkMutex.Unlock();
        return true;
    });
    holder.join();
    EXPECT_EQ(child, 0);
    EXPECT_TRUE(gForkMutex.Lock(true));
    gForkMutex.Unlock();
}

// A socket port, written by a thread whose connect attempt a signal handler interrupts, and
// the handler writes to the same port: it must give its message up, not wait for the attempt.
port_id gPort = -1;
std::atomic<status_t> gHandlerWrite{1};

void WriteFromHandler(int) {
    gHandlerWrite.store(write_port_etc(gPort, 2, "inner", 5, B_TIMEOUT, 0));
}

void InterruptTheAttempt() {
    wisp_kernel::SetBeforeConnectHook(nullptr);  // once
    RaiseWithHandler(&WriteFromHandler);
}

TEST(OwnedMutexTest, HandlerWritingDuringItsThreadsConnectAttemptGivesUp) {
    Watchdog watchdog(20000000, kStuck);
    gPort = wisp_create_socket_port(16, "owned mutex test");
    ASSERT_GE(gPort, 0);
    wisp_kernel::SetBeforeConnectHook(&InterruptTheAttempt);
    EXPECT_EQ(write_port_etc(gPort, 1, "outer", 5, B_TIMEOUT, 0), B_OK);
    wisp_kernel::SetBeforeConnectHook(nullptr);
    EXPECT_EQ(gHandlerWrite.load(), B_WOULD_BLOCK);

    int32 code = 0;
    char buffer[16] = {};
    ASSERT_EQ(read_port_etc(gPort, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 1000000), 5);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(std::string(buffer, 5), "outer");
    // The next write uses the connection the attempt made.
    EXPECT_EQ(write_port_etc(gPort, 3, "again", 5, B_TIMEOUT, 0), B_OK);
    ASSERT_EQ(read_port_etc(gPort, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 1000000), 5);
    EXPECT_EQ(code, 3);
    delete_port(gPort);
}

}  // namespace
