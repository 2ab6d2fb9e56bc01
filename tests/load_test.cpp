// Load: the real viewer and two busy applications of eight tracing threads each. Every trace
// sent is accounted for, per team, by the viewer: received or counted lost, exactly.
#include <Wisp.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"
#include "support/ViewerProgram.h"

namespace {

using wisp_test::ProcessResult;
using wisp_test::RunningProgram;
using wisp_test::TeamSummary;
using wisp_test::ViewerProgram;

constexpr int kTeams = 2;
constexpr int kThreadsPerTeam = 8;
constexpr int kTracesPerThread = 50000;
constexpr WispCategory kCategory = 5;

// Reads the viewer's JSON Lines from a FIFO while it runs, without keeping them: counts the
// traces of each team and notes the teams whose last trace ("last") has been shown.
class OutputCounter {
public:
    explicit OutputCounter(const std::string& fifo) : fFifo(fifo) {
        fThread = std::thread([this] { Run(); });
    }
    ~OutputCounter() {
        if (!fThread.joinable()) return;
        // Should the viewer never have opened the FIFO, the reader still waits in open().
        int writer = open(fFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) close(writer);
        fThread.join();
    }

    // Waits up to the timeout until the last trace of each of the teams has been shown.
    bool WaitForLastTraces(const std::set<int>& teams, std::chrono::seconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> hold(fLock);
                if (fFinished == teams) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Once the viewer has ended: the traces of each team in its output.
    std::map<int, unsigned long long> TracesPerTeam() {
        fThread.join();
        return fTraces;
    }

private:
    void Run() {
        int fd = open(fFifo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        std::string pending;
        char buffer[1 << 16];
        for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) != 0;) {
            if (got < 0) {
                if (errno == EINTR) continue;
                break;
            }
            pending.append(buffer, static_cast<size_t>(got));
            size_t start = 0;
            for (size_t end; (end = pending.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                Line(pending.c_str() + start, end - start);
            }
            pending.erase(0, start);
        }
        close(fd);
    }

    void Line(const char* line, size_t length) {
        std::string text(line, length);
        if (text.compare(0, 16, "{\"kind\":\"trace\",") != 0) return;
        size_t team = text.find(",\"team\":");
        if (team == std::string::npos) return;
        int id = atoi(text.c_str() + team + 8);
        fTraces[id]++;
        if (text.find(",\"description\":\"last\",") != std::string::npos) {
            std::lock_guard<std::mutex> hold(fLock);
            fFinished.insert(id);
        }
    }

    std::string fFifo;
    std::thread fThread;
    std::map<int, unsigned long long> fTraces;  // owned by the thread until it is joined
    std::mutex fLock;
    std::set<int> fFinished;
};

struct TeamResult {
    unsigned long long sent = 0;
    long long longestCall = 0;  // microseconds
    int slowCalls = 0;
    long waits = 0;        // times a tracing thread gave up the processor itself
    long preemptions = 0;  // times one was preempted
};

TEST(LoadTest, EveryTraceOfTwoBusyTeamsIsReceivedOrCountedLost) {
    std::string fifo = std::string(testing::TempDir()) + "wisp-load-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    OutputCounter counter(fifo);
    ViewerProgram viewer(WISP_VIEWER_PATH,
                         {"--json", "-o", fifo, "--only", std::to_string(kCategory)});
    ASSERT_TRUE(viewer.Listening());

    std::vector<std::unique_ptr<RunningProgram>> teams;
    for (int i = 0; i < kTeams; i++) {
        teams.push_back(std::make_unique<RunningProgram>(std::vector<std::string>{
            wisp_test::TestProgram("trace_load"), std::to_string(kCategory),
            std::to_string(kThreadsPerTeam), std::to_string(kTracesPerThread)}));
    }
    std::map<int, TeamResult> sent;
    for (auto& team : teams) {
        pid_t pid = team->Pid();
        ProcessResult result = team->Wait();
        ASSERT_EQ(result.exitCode, 0) << result.output;
        TeamResult& figures = sent[pid];
        ASSERT_EQ(sscanf(result.output.c_str(),
                         "sent=%llu longest_us=%lld slow_calls=%d waits=%ld preemptions=%ld",
                         &figures.sent, &figures.longestCall, &figures.slowCalls, &figures.waits,
                         &figures.preemptions),
                  5)
            << result.output;
        EXPECT_EQ(figures.sent, 2u + kThreadsPerTeam * kTracesPerThread);
    }

    // Every team's last trace closes the gaps before it; once the viewer has shown both, the
    // whole stream has been read and the viewer may stop.
    std::set<int> pids;
    for (const auto& [pid, figures] : sent) pids.insert(pid);
    EXPECT_TRUE(counter.WaitForLastTraces(pids, std::chrono::seconds(60)));
    ProcessResult result = viewer.Stop(SIGINT);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.errors.find(" lost, 0 malformed\n"), std::string::npos) << result.errors;
    std::map<int, TeamSummary> summary = wisp_test::TeamsOfSummary(result.errors);
    std::map<int, unsigned long long> shown = counter.TracesPerTeam();
    unlink(fifo.c_str());

    int index = 0;
    for (const auto& [pid, figures] : sent) {
        SCOPED_TRACE("team " + std::to_string(pid));
        ASSERT_EQ(summary.count(pid), 1u) << result.errors;
        const TeamSummary& counted = summary[pid];
        EXPECT_EQ(counted.received + counted.lost, figures.sent);
        EXPECT_EQ(counted.received, shown[pid]);
        // The figures, for the record: no bound is asserted on the time of a call.
        printf(
            "team %d: %llu sent, %llu received, %llu lost; longest trace call %lld us, "
            "%d calls over 1 ms; the threads waited %ld times and were preempted %ld times\n",
            pid, figures.sent, counted.received, counted.lost, figures.longestCall,
            figures.slowCalls, figures.waits, figures.preemptions);
        std::string team = "team" + std::to_string(++index) + "_";
        RecordProperty(team + "sent", std::to_string(figures.sent));
        RecordProperty(team + "received", std::to_string(counted.received));
        RecordProperty(team + "lost", std::to_string(counted.lost));
        RecordProperty(team + "longest_call_us", std::to_string(figures.longestCall));
        RecordProperty(team + "waits", std::to_string(figures.waits));
    }
}

}  // namespace
