// Tracing from a signal handler: SIGALRM every 20 microseconds interrupts a thread that
// allocates and traces, and the handler traces itself, while a reader drains the port as the
// viewer does. Nothing may abort or deadlock, and every message that arrives decodes.
#include <Wisp.h>
#include <WispPorts.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TraceReceiver.h"
#include "support/Watchdog.h"

namespace {

using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;
using wisp_test::Watchdog;

constexpr WispCategory kCategory = 3;
constexpr WispCategory kScopeCategory = 4;  // method exits only: the entry prints with stdio

std::atomic<int> gHandled{0};
static_assert(std::atomic<int>::is_always_lock_free);

void TraceFromHandler(int) {
    int n = gHandled.fetch_add(1, std::memory_order_relaxed);
    int savedErrno = errno;
    WISP_TRACE(kCategory, 1, "signal %d", n);
    WISP_TRACE_CLASS(kCategory, 2);
    { WISP_TRACE_METHOD(kScopeCategory, "never sent %d", n); }
    errno = savedErrno;
}

// Reads the port, after a late start, until told to stop and the port has gone quiet.
class Reader {
public:
    explicit Reader(TraceReceiver* viewer) : fThread([this, viewer] { Run(viewer); }) {}
    std::vector<ReceivedTrace> Join() {
        fStop.store(true);
        fThread.join();
        return std::move(fTraces);
    }

private:
    void Run(TraceReceiver* viewer) {
        // A viewer busy at first: the port fills, and traces are dropped while the signals come.
        snooze(300000);
        for (;;) {
            ReceivedTrace trace;
            if (viewer->Receive(&trace, 200000)) {
                fTraces.push_back(std::move(trace));
            } else if (fStop.load()) {
                return;
            }
        }
    }
    std::atomic<bool> fStop{false};
    std::vector<ReceivedTrace> fTraces;
    std::thread fThread;
};

TEST(TraceSignalTest, HandlerTracesWhileTheThreadAllocatesAndTraces) {
    // Only this thread takes the signal: the helpers start with it blocked, so that none is
    // still to come once the timer is stopped.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &alarm, nullptr), 0);
    // A handler that deadlocks (in malloc's lock, say) ends the test with this message.
    Watchdog watchdog(30000000, "the traced thread is stuck: a deadlock in a handler");
    TraceReceiver viewer;
    viewer.SetMask(kCategory, 1 | 2);
    viewer.SetMask(kScopeCategory, wisp::kMethodExitEvent);
    // The first write to a port id opens the port, which takes a lock and allocates; a viewer
    // opens its port before the traces come. The thread's first trace does it here.
    TraceSimple(kCategory, 1, __LINE__, __FILE__, "warm-up", "first");
    Reader reader(&viewer);
    ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr), 0);

    struct sigaction action = {};
    action.sa_handler = TraceFromHandler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    struct sigaction previous;
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval every20us = {{0, 20}, {0, 20}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every20us, nullptr), 0);

    int sent = 1;
    bigtime_t end = system_time() + 500000;
    std::vector<void*> blocks(64, nullptr);
    for (unsigned i = 0; system_time() < end; i++) {
        size_t at = i % blocks.size();
        free(blocks[at]);
        blocks[at] = malloc(16 + (i * 7919) % 4096);
        std::string text(i % 300, 'a');
        if (i % 8 == 0) {
            TraceSimple(kCategory, 1, __LINE__, __FILE__, "main", "main %u %s", i, text.c_str());
            sent++;
        }
    }
    itimerval off = {};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    for (void* block : blocks) free(block);

    std::vector<ReceivedTrace> traces = reader.Join();
    int handled = gHandled.load();
    EXPECT_GT(handled, 100);
    std::set<int32> numbers;
    int fromHandler = 0;
    const std::vector<std::string> kDetailsLast = {"P", "F", "M", "D", "X"};
    for (const ReceivedTrace& trace : traces) {
        EXPECT_EQ(trace.fieldNames, kDetailsLast);
        EXPECT_EQ(trace.details, "");
        EXPECT_TRUE(numbers.insert(trace.record.sequence).second) << trace.record.sequence;
        if (trace.method.find("TraceFromHandler") != std::string::npos) fromHandler++;
    }
    // Three traces per signal and the thread's own: each one delivered, or dropped (the ring
    // was full) and counted under this team.
    wisp_team_drops drops[4] = {};
    int32 teams = 0;
    ASSERT_EQ(wisp_get_port_team_drops(viewer.Port(), drops, 4, &teams), B_OK);
    int64 dropped = 0;
    for (int32 i = 0; i < teams && i < 4; i++) {
        if (drops[i].team == getpid()) dropped += drops[i].dropped;
    }
    EXPECT_EQ(static_cast<int64>(traces.size()) + dropped, sent + 3 * static_cast<int64>(handled));
    EXPECT_GT(fromHandler, 0);
    printf(
        "signals %d, traces sent by the thread %d, received %zu (%d from the handler), "
        "dropped %lld\n",
        handled, sent, traces.size(), fromHandler, static_cast<long long>(dropped));
}

}  // namespace
