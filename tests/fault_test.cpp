// Faults around a traced application: its viewer killed and replaced, the control area removed
// and made again, fork() while threads trace, traces from destructors. The application never
// notices; what arrives where is stated by each test.
#include <Wisp.h>
#include <WispNamespace.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Json.h"
#include "support/Process.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"
#include "support/ViewerProgram.h"

namespace {

using wisp_test::JsonValue;
using wisp_test::ProcessResult;
using wisp_test::ReceivedTrace;
using wisp_test::RunningProgram;
using wisp_test::TraceReceiver;
using wisp_test::ViewerProgram;

wisp::ControlBlock* Area() { return CAM.data.load(); }

std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + "wisp-fault-" + std::to_string(getpid()) + "-" + name;
}

// The descriptions of this process's traces in a JSON Lines output of the viewer.
std::vector<std::string> OwnDescriptions(const std::string& path) {
    std::vector<std::string> descriptions;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        JsonValue object;
        std::string error;
        EXPECT_TRUE(wisp_test::ParseJson(line, &object, &error)) << error << ": " << line;
        if (object["kind"].text == "trace" && object["team"].Integer() == getpid()) {
            descriptions.push_back(object["description"].text);
        }
    }
    return descriptions;
}

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 20000; i++) {
        if (condition()) return true;
        usleep(500);
    }
    return false;
}

// An application thread that traces "0", "1", "2"... until it is stopped, and notes the first
// trace it sent after it had seen a given port in the area.
class TracingThread {
public:
    TracingThread() : fThread([this] { Run(); }) {}
    ~TracingThread() { Stop(); }

    void Stop() {
        fStop.store(true);
        if (fThread.joinable()) fThread.join();
    }
    void NoteFirstTraceTo(port_id port) { fWatchedPort.store(port); }

    int Sent() const { return fSent.load(); }
    int FirstTraceToWatchedPort() const { return fFirstToWatched.load(); }
    int64_t LongestCall() const { return fLongest.load(); }

private:
    void Run() {
        for (int i = 0; !fStop.load(); i++) {
            int32 portSeen = Area()->port.load();
            auto start = std::chrono::steady_clock::now();
            TraceSimple(3, 1, __LINE__, __FILE__, "TracingThread", "%d", i);
            int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
            fLongest.store(std::max(fLongest.load(), took));
            if (portSeen == fWatchedPort.load() && fFirstToWatched.load() < 0) {
                fFirstToWatched.store(i);
            }
            fSent.store(i + 1);
            usleep(200);
        }
    }

    std::atomic<bool> fStop{false};
    std::atomic<port_id> fWatchedPort{-2};
    std::atomic<int> fSent{0};
    std::atomic<int> fFirstToWatched{-1};
    std::atomic<int64_t> fLongest{0};
    std::thread fThread;
};

TEST(FaultTest, ViewerKilledMidStreamIsReplacedAndTheApplicationNeverNotices) {
    signal(SIGPIPE, SIG_DFL);  // a SIGPIPE would end this process, the traced application
    std::string firstOutput = TempPath("first.jsonl");
    std::string secondOutput = TempPath("second.jsonl");
    auto first = std::make_unique<ViewerProgram>(
        WISP_VIEWER_PATH, std::vector<std::string>{"--json", "-o", firstOutput});
    ASSERT_TRUE(first->Listening());
    port_id deadPort = first->Port();

    TracingThread application;
    ASSERT_TRUE(WaitFor([&] { return application.Sent() >= 100; }));
    EXPECT_EQ(first->Stop(SIGKILL).signal, SIGKILL);
    // The port word still names the dead viewer's port; the application goes on tracing.
    EXPECT_EQ(Area()->port.load(), deadPort);
    int atKill = application.Sent();
    ASSERT_TRUE(WaitFor([&] { return application.Sent() >= atKill + 100; }));

    ViewerProgram second(WISP_VIEWER_PATH, {"--json", "-o", secondOutput});
    ASSERT_TRUE(second.Listening());
    application.NoteFirstTraceTo(second.Port());
    ASSERT_TRUE(WaitFor([&] {
        return application.FirstTraceToWatchedPort() >= 0 &&
               application.Sent() >= application.FirstTraceToWatchedPort() + 100;
    }));
    application.Stop();
    ProcessResult result = second.Stop(SIGINT);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.errors.find("the control area named port " + std::to_string(deadPort) +
                                 " (another viewer, or one that did not end cleanly); this "
                                 "viewer takes over"),
              std::string::npos)
        << result.errors;

    // Every trace sent once the application could see the new port has arrived there.
    std::vector<std::string> received = OwnDescriptions(secondOutput);
    std::set<std::string> arrived(received.begin(), received.end());
    int firstToSecond = application.FirstTraceToWatchedPort();
    for (int i = firstToSecond; i < application.Sent(); i++) {
        EXPECT_EQ(arrived.count(std::to_string(i)), 1u) << "trace " << i << " did not arrive";
    }
    EXPECT_EQ(wisp_test::TeamsOfSummary(result.errors)[getpid()].lost, 0u) << result.errors;
    EXPECT_FALSE(OwnDescriptions(firstOutput).empty());
    printf(
        "%d traces sent, %d while the port word named the dead viewer's port; longest trace "
        "call %lld us\n",
        application.Sent(), firstToSecond - atKill,
        static_cast<long long>(application.LongestCall()));
    unlink(firstOutput.c_str());
    unlink(secondOutput.c_str());
}

// Removing the area's name and making a new area while applications run is defined thus: a
// running application keeps the area it mapped when it started (nameless now) and with it the
// viewer that area names; only applications started afterwards map the new area.
// Runs a test in a namespace of its own, so that what it does to the area's name leaves the
// area that this process's library mapped at its start, which later tests trace through.
class OwnNamespace {
public:
    explicit OwnNamespace(const char* suffix) : fPrevious(wisp_namespace()) {
        setenv("WISP_NAMESPACE", (fPrevious + "-" + suffix).c_str(), 1);
    }
    ~OwnNamespace() {
        remove_area_name(wisp::kAreaName);
        remove_runtime_directory();
        setenv("WISP_NAMESPACE", fPrevious.c_str(), 1);
    }

private:
    std::string fPrevious;
};

TEST(FaultTest, AreaRemovedAndMadeAgainKeepsRunningApplicationsOnTheOldOne) {
    OwnNamespace ownNamespace("area-removed");
    TraceReceiver oldViewer;
    oldViewer.SetMask(2, 1);
    sigset_t signals, previous;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, &previous);  // inherited by the program
    RunningProgram running({wisp_test::TestProgram("fault_probe"), "on-signal", "2"});
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_TRUE(running.Started());
    ASSERT_TRUE(WaitFor([&] { return oldViewer.Block()->refCount.load() == 2; }));

    ASSERT_EQ(remove_area_name(wisp::kAreaName), B_OK);
    TraceReceiver newViewer;  // finds no area: makes a new one and names its port there
    ASSERT_NE(newViewer.Block(), nullptr);
    newViewer.SetMask(2, 1);
    EXPECT_EQ(newViewer.Block()->refCount.load(), 1);

    running.Signal(SIGUSR1);
    ReceivedTrace tick;
    ASSERT_TRUE(oldViewer.Receive(&tick));
    EXPECT_EQ(tick.description, "tick 1");
    EXPECT_EQ(tick.record.team, running.Pid());
    EXPECT_TRUE(newViewer.ReceiveAll(100000).empty());

    ProcessResult started =
        wisp_test::RunProgram({wisp_test::TestProgram("trace_probe"), "simple", "2", "1", "1"});
    EXPECT_EQ(started.output, "enabled=1 refCount=2\n");
    std::vector<ReceivedTrace> traces = newViewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].description, "0");

    // The running application still traces to the old viewer.
    running.Signal(SIGUSR1);
    ASSERT_TRUE(oldViewer.Receive(&tick));
    EXPECT_EQ(tick.description, "tick 2");
    running.Signal(SIGTERM);
    ProcessResult result = running.Wait();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "ticks=2\n");
}

// The child of a fork() made while other threads are inside trace calls (holding whatever the
// trace path locks) traces at once, with its own team and thread ids.
TEST(FaultTest, ForkWhileThreadsTraceLeavesTheChildTracing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // These sanitizers (gcc 12's) do not hold their allocator's locks across fork(): a child
    // forked while another thread allocates can hang in its first malloc, inside the sanitizer
    // (seen here under both: __sanitizer::SizeClassAllocator64::GetFromAllocator, called from
    // the child's first trace), whatever the code under test does. The plain build runs it.
    GTEST_SKIP() << "fork() of a multi-threaded process is not safe under this sanitizer";
#endif
    TraceReceiver viewer;
    viewer.SetMask(1, 1);
    std::mutex lock;
    std::vector<ReceivedTrace> fromChildren;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            ReceivedTrace trace;
            if (!viewer.Receive(&trace, 50000)) continue;
            if (trace.description.compare(0, 6, "child ") != 0) continue;
            std::lock_guard<std::mutex> hold(lock);
            fromChildren.push_back(std::move(trace));
        }
    });
    std::vector<std::thread> tracing;
    for (int t = 0; t < 3; t++) {
        tracing.emplace_back([&] {
            while (!stop.load()) {
                TraceSimple(1, 1, __LINE__, __FILE__, "Parent", "parent");
                usleep(100);  // slower than the reader, so that no child's trace meets a full port
            }
        });
    }
    constexpr int kForks = 20;
    constexpr int kChildAttempts = 5;
    for (int round = 0; round < kForks; round++) {
        int exitCode = wisp_test::RunInChild([round] {
            // A few tries: on a loaded machine the parents' traces may fill the port for a
            // moment, and a full port loses a trace by design.
            for (int attempt = 0; attempt < kChildAttempts; attempt++) {
                TraceSimple(1, 1, __LINE__, __FILE__, "Child", "child %d", round);
                usleep(2000);
            }
            return find_thread(nullptr) == getpid() ? 0 : 1;
        });
        EXPECT_EQ(exitCode, 0) << "round " << round;  // -1: the child hung or crashed
    }
    auto childTeams = [&] {
        std::lock_guard<std::mutex> hold(lock);
        std::set<int32> teams;
        for (const ReceivedTrace& trace : fromChildren) teams.insert(trace.record.team);
        return teams;
    };
    WaitFor([&] { return childTeams().size() >= kForks; });
    stop.store(true);
    for (std::thread& thread : tracing) thread.join();
    reader.join();

    EXPECT_EQ(childTeams().size(), static_cast<size_t>(kForks));  // every child was heard
    EXPECT_LE(fromChildren.size(), static_cast<size_t>(kForks * kChildAttempts));
    for (const ReceivedTrace& trace : fromChildren) {
        EXPECT_NE(trace.record.team, static_cast<int32>(getpid()));
        EXPECT_EQ(trace.record.thread, trace.record.team);  // the child's only thread
    }
}

TEST(FaultTest, TracesFromDestructorsAtThreadEndAndAtExitArrive) {
    TraceReceiver viewer;
    viewer.SetMask(4, 1);
    ProcessResult result =
        wisp_test::RunProgram({wisp_test::TestProgram("fault_probe"), "destructors", "4"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.signal, 0);
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    const char* const descriptions[] = {
        "in the thread", "from a thread_local destructor", "from a thread_local destructor",
        "in main",       "from a static destructor",       "from a static destructor",
    };
    ASSERT_EQ(traces.size(), std::size(descriptions));
    const std::string statusDump =
        "Inspecting a status_t:\nstatus_t= (0 or 0000000000) B_OK, No error\n";
    for (size_t i = 0; i < traces.size(); i++) {
        EXPECT_EQ(traces[i].description, descriptions[i]);
        // The object traces (every one but the destructors' first) carry their whole dump.
        if (i != 1 && i != 4) {
            EXPECT_SAME_TEXT(statusDump, traces[i].details);
        }
    }
    EXPECT_NE(traces[0].record.thread, traces[3].record.thread);
    EXPECT_EQ(traces[2].record.thread, traces[0].record.thread);
    EXPECT_EQ(traces[5].record.thread, traces[5].record.team);
}

}  // namespace
