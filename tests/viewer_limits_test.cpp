// What the viewer does against hostile senders and a hostile file system, and how it talks to
// its user, through the real wisp-view: bounded memory under forged teams and blocked output,
// categories outside 0..99, output files that are not followed into another user's hands,
// the filters and names of its output, the port word taken over by another viewer.
#include <OS.h>
#include <Wisp.h>
#include <WispNamespace.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"
#include "support/TextDiff.h"
#include "support/ViewerProgram.h"

namespace {

using wisp_test::ForgedTrace;
using wisp_test::ProcessResult;
using wisp_test::ViewerProgram;

const std::string kViewer = WISP_VIEWER_PATH;
constexpr int64_t kBaseTime = 1700000000000000;  // 2023-11-14 22:13:20 UTC

wisp::ControlBlock* Area() { return CAM.data.load(); }

// Under a sanitizer the viewer's resident memory says little: AddressSanitizer keeps freed
// blocks in quarantine (256 MiB) and both map shadow memory. The bounds are checked in plain
// builds; the counts everywhere.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + "wisp-limits-" + std::to_string(getpid()) + "-" + name;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Writes, waiting for room as long as it takes: none of these may be dropped.
void SendWaiting(port_id port, const std::string& bytes) {
    status_t status;
    do {
        status = write_port_etc(port, wisp::kTraceMessageCode, bytes.data(), bytes.size(),
                                B_TIMEOUT, 1000000);
    } while (status == B_TIMED_OUT || status == B_WOULD_BLOCK);
    ASSERT_EQ(status, B_OK);
}

// Waits (at most a minute: a sanitized viewer is slow) until the file holds the text.
bool WaitForText(const std::string& path, const std::string& text) {
    for (int i = 0; i < 6000; i++) {
        if (Contains(wisp_test::ReadWholeFile(path), text)) return true;
        usleep(10000);
    }
    return false;
}

TEST(ViewerMemoryTest, AMillionForgedTeamsLeaveItsMemoryBoundedAndItsCountsExact) {
    // Only the last trace is shown: when it is in the file, the viewer has read everything.
    std::string shown = TempPath("last-shown.txt");
    ViewerProgram viewer(kViewer, {"--no-color", "--match", "Last()", "-o", shown});
    ASSERT_TRUE(viewer.Listening());
    constexpr int kTeams = 1000000;
    constexpr int32_t kMarker = 0x5eed7ea3;  // the team id, found again in the bytes
    std::string bytes = ForgedTrace(3, 1, kMarker, 1, 1, kBaseTime, "Forged()", "x");
    size_t teamAt = bytes.find(std::string(reinterpret_cast<const char*>(&kMarker), 4));
    ASSERT_NE(teamAt, std::string::npos);
    for (int team = 1; team <= kTeams; team++) {
        memcpy(&bytes[teamAt], &team, sizeof(team));
        SendWaiting(viewer.Port(), bytes);
    }
    // Categories outside 0..99 are malformed, not counted per category.
    for (int32_t category : {100, -1, 1 << 30}) {
        SendWaiting(viewer.Port(), ForgedTrace(category, 1, 7, 7, 1, kBaseTime, "Bad()", ""));
    }
    SendWaiting(viewer.Port(), ForgedTrace(4, 1, 1, 1, 2, kBaseTime, "Last()", ""));
    EXPECT_TRUE(WaitForText(shown, "Last()"));
    long peak = wisp_test::PeakResidentKiB(viewer.Pid());
    ProcessResult result = viewer.Stop(SIGINT);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.errors,
                         "wisp-view: 1000001 traces received, 0 lost, 3 malformed\n"
                         "  category 3: 1000000\n"
                         "  category 4: 1\n"))
        << result.errors.substr(0, 2000);
    // 4096 teams are kept; the others were evicted, and their counts are kept in one line (team
    // 1, evicted early, came back with the last trace).
    size_t eviction = result.errors.find(" other teams, evicted while idle: ");
    ASSERT_NE(eviction, std::string::npos);
    EXPECT_TRUE(Contains(result.errors,
                         "  995905 other teams, evicted while idle: 995905 "
                         "received, 0 lost\n"))
        << result.errors.substr(eviction - 10, 100);
    std::vector<std::string> lines = wisp_test::LinesOf(result.errors);
    EXPECT_LT(lines.size(), 5000u);
    RecordProperty("viewer_peak_rss_kib", std::to_string(peak));
    printf("viewer peak RSS after %d forged teams: %ld KiB\n", kTeams, peak);
    EXPECT_GT(peak, 0);
    if (!kSanitized) {
        EXPECT_LT(peak, 200 * 1024);
    }
    unlink(shown.c_str());
}

TEST(ViewerMemoryTest, BlockedOutputHoldsTheReceiveQueueInBytes) {
    // The output is a FIFO that nobody reads: the viewer's writes block at once.
    std::string fifo = TempPath("blocked.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A ring whose lanes (32 MiB or more) hold such messages.
    ViewerProgram viewer(kViewer, {"--buffer", "256M", "--no-color", "-o", fifo});
    ASSERT_TRUE(viewer.Listening());
    std::string detail(14 << 20, 'x');  // 14 MiB messages
    std::string bytes = ForgedTrace(3, 1, 9, 9, 1, kBaseTime, "Large()", detail.c_str());
    int delivered = 0;
    for (int i = 0; i < 80; i++) {
        if (write_port_etc(viewer.Port(), wisp::kTraceMessageCode, bytes.data(), bytes.size(),
                           B_TIMEOUT, 50000) == B_OK) {
            delivered++;
        }
    }
    usleep(300000);
    long peak = wisp_test::PeakResidentKiB(viewer.Pid());
    printf("viewer peak RSS with blocked output, %d of 80 14-MiB messages taken: %ld KiB\n",
           delivered, peak);
    RecordProperty("viewer_peak_rss_kib", std::to_string(peak));
    // The viewer stopped reading once its queue held its bound (64 MiB and the message being
    // handed over), so the port filled and refused the rest; unbounded, it took all 1.1 GB.
    EXPECT_GE(delivered, 5);
    EXPECT_LT(delivered, 20);
    EXPECT_GT(peak, 0);
    // The queue, the read buffer, the batch being decoded, its trace and its text: 14 MiB each
    // but for the queue.
    if (!kSanitized) {
        EXPECT_LT(peak, 256 * 1024);
    }
    close(reader);  // the viewer's write fails: it stops
    viewer.Stop(SIGTERM);
    unlink(fifo.c_str());
}

// Stopping: what the port and the queue hold when the viewer is told to stop is written out in
// full, however long a slow output makes that take.
TEST(ViewerDrainTest, SlowOutputAtTheStopStillGetsEveryTrace) {
    std::string fifo = TempPath("slow.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ViewerProgram viewer(kViewer, {"--no-color", "-o", fifo});
    ASSERT_TRUE(viewer.Listening());
    // About 1.2 MB of text, read at about 200 KB/s: some six seconds, more than the two that
    // the viewer once gave its drain in all.
    std::atomic<size_t> shown{0};
    std::thread slowReader([&] {
        fcntl(reader, F_SETFL, 0);
        char chunk[4096];
        ssize_t got;
        while ((got = read(reader, chunk, sizeof(chunk))) != 0) {
            if (got > 0) shown += static_cast<size_t>(got);
            usleep(20000);
        }
    });
    constexpr int kTraces = 10000;
    int delivered = 0;
    for (int burst = 0; burst < 50; burst++) {
        for (int i = 1; i <= kTraces / 50; i++) {
            int sequence = burst * (kTraces / 50) + i;
            std::string bytes = ForgedTrace(3, 1, 9, 9, sequence, kBaseTime, "Slow()",
                                            "a line of the slowly read output");
            if (write_port_etc(viewer.Port(), wisp::kTraceMessageCode, bytes.data(), bytes.size(),
                               B_TIMEOUT, 1000000) == B_OK) {
                delivered++;
            }
        }
        usleep(5000);  // the traces come in several batches
    }
    ASSERT_EQ(delivered, kTraces);
    ProcessResult result = viewer.Stop(SIGTERM);
    slowReader.join();
    close(reader);
    EXPECT_TRUE(Contains(result.errors, "wisp-view: 10000 traces received, 0 lost"))
        << result.errors;
    EXPECT_GT(shown.load(), size_t{kTraces} * 100);
    unlink(fifo.c_str());
}

// Output files: created 0600; a link or a file of another user is refused untouched.
TEST(ViewerOutputFileTest, CreatesPrivateFilesAndRefusesOtherUsersLinksAndFiles) {
    std::string victim = TempPath("victim");
    std::string link = TempPath("link");
    std::string created = TempPath("created");
    std::FILE* file = std::fopen(victim.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("keep me\n", file);
    std::fclose(file);
    chmod(victim.c_str(), 0600);
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);

    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string target;  // what must be left as it was, or be made
        bool refused;
    };
    // An own link is followed; the same link owned by another user is not.
    const Case kOwnLink{"own link", {"-o", link}, victim, false};
    std::vector<Case> cases = {{"new file", {"-o", created}, created, false}, kOwnLink};
    bool root = geteuid() == 0;
    if (root) {
        cases.push_back({"foreign link for -o", {"-o", link}, victim, true});
        cases.push_back(
            {"foreign link for --chrome-trace", {"--chrome-trace", link}, victim, true});
        cases.push_back({"foreign file", {"-o", victim}, victim, true});
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bool foreign = test.refused;
        if (foreign) {
            ASSERT_EQ(lchown(link.c_str(), 12345, 12345), 0);
            if (test.options[1] == victim) {
                ASSERT_EQ(chown(victim.c_str(), 12345, 12345), 0);
            }
        }
        std::vector<std::string> options = test.options;
        options.insert(options.end(), {"--", "/bin/true"});
        ProcessResult result = wisp_test::RunViewerToEnd(kViewer, options);
        if (test.refused) {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_TRUE(Contains(result.errors, "refusing to write '" + test.options[1] + "': ") &&
                        Contains(result.errors, "of another user (uid 12345)"))
                << result.errors;
            EXPECT_EQ(wisp_test::ReadWholeFile(victim), "keep me\n");
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.errors;
            struct stat info;
            ASSERT_EQ(stat(test.target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
        lchown(link.c_str(), geteuid(), getegid());
        chown(victim.c_str(), geteuid(), getegid());
        // The next case starts from the victim's text again.
        std::FILE* reset = std::fopen(victim.c_str(), "w");
        std::fputs("keep me\n", reset);
        std::fclose(reset);
    }
    if (!root) GTEST_SKIP() << "another user's link and file need root to be made";
    for (const std::string& path : {victim, link, created}) unlink(path.c_str());
}

struct FilterCase {
    std::vector<std::string> options;
    std::vector<std::string> methods;  // the methods shown, in order
};

TEST(ViewerFilterTest, ShowsOnlyTheTracesOfTheFiltersAndNamesCategories) {
    const FilterCase kCases[] = {
        {{}, {"A()", "B()", "C()", "D()"}},
        {{"--team", "11"}, {"A()", "B()"}},
        {{"--team", "11", "--team", "12"}, {"A()", "B()", "C()"}},
        {{"--thread", "21"}, {"B()", "D()"}},
        {{"--team", "11", "--thread", "21"}, {"B()"}},
        {{"--match", "needle"}, {"C()"}},
        {{"--match", "needle", "--match", "D("}, {"C()", "D()"}},
    };
    for (const FilterCase& test : kCases) {
        SCOPED_TRACE(testing::PrintToString(test.options));
        std::vector<std::string> options = {"--json", "--name", "3=network"};
        options.insert(options.end(), test.options.begin(), test.options.end());
        ViewerProgram viewer(kViewer, options);
        ASSERT_TRUE(viewer.Listening());
        SendWaiting(viewer.Port(), ForgedTrace(3, 1, 11, 20, 1, kBaseTime, "A()", "hay"));
        SendWaiting(viewer.Port(), ForgedTrace(3, 1, 11, 21, 2, kBaseTime, "B()", "hay"));
        SendWaiting(viewer.Port(), ForgedTrace(4, 1, 12, 20, 1, kBaseTime, "C()", "a needle"));
        SendWaiting(viewer.Port(), ForgedTrace(3, 1, 13, 21, 1, kBaseTime, "D()", "hay"));
        ProcessResult result = viewer.Stop(SIGINT);
        std::vector<std::string> shown;
        for (const std::string& line : wisp_test::LinesOf(result.output)) {
            if (!Contains(line, "\"kind\":\"trace\"")) continue;
            size_t at = line.find("\"method\":\"") + 10;
            shown.push_back(line.substr(at, line.find('"', at) - at));
            bool network = Contains(line, "\"category\":3,");
            EXPECT_TRUE(Contains(line, network ? "\"category_name\":\"network\""
                                               : "\"category_name\":\"category 4\""))
                << line;
        }
        EXPECT_EQ(shown, test.methods);
        // The summary counts every trace, shown or not, under its name.
        EXPECT_TRUE(Contains(result.errors,
                             "wisp-view: 4 traces received, 0 lost, 0 malformed\n"
                             "  category 3 (network): 3\n"
                             "  category 4: 1\n"))
            << result.errors;
    }
}

TEST(ViewerNamesTest, ReadsANamesFileAndRefusesABadLine) {
    std::string path = TempPath("names");
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("# categories of the demo\n2 network   \n\n40  views and windows # the view word\n",
               file);
    std::fclose(file);
    ViewerProgram viewer(kViewer, {"--no-color", "--names", path});
    ASSERT_TRUE(viewer.Listening());
    SendWaiting(viewer.Port(), ForgedTrace(40, 1, 5, 5, 1, kBaseTime, "V()", ""));
    ProcessResult result = viewer.Stop(SIGINT);
    EXPECT_TRUE(
        Contains(result.output, "  category 40 (views and windows)  event 1  forged.cpp:7\n"))
        << result.output;

    file = std::fopen(path.c_str(), "w");
    std::fputs("2 network\n100 too far\n", file);
    std::fclose(file);
    ProcessResult bad = wisp_test::RunViewerToEnd(kViewer, {"--names", path});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(Contains(bad.errors, path + ":2: not a line 'N NAME' with N in 0..99"))
        << bad.errors;
    unlink(path.c_str());
}

TEST(ViewerSessionNoticeTest, ViewerWhosePortWordIsTakenOverSaysSoAndStops) {
    ViewerProgram viewer(kViewer, {});
    ASSERT_TRUE(viewer.Listening());
    constexpr int32_t kOtherPort = 99999;
    Area()->port.store(kOtherPort);
    // It notices within a second of its own time; a sanitized viewer on a loaded machine takes
    // longer, so the wait is only bounded against a hang.
    bigtime_t start = system_time();
    while (system_time() - start < 60000000 && viewer.Running()) usleep(10000);
    ProcessResult result = viewer.Stop(SIGKILL);
    EXPECT_TRUE(Contains(result.errors,
                         "another viewer (port 99999) took over the port word of "
                         "namespace " +
                             std::string(wisp_namespace()) +
                             ": no trace reaches this viewer any more; it stops\n"))
        << result.errors;
    EXPECT_EQ(result.signal, 0) << "it did not stop on its own";
    EXPECT_EQ(Area()->port.load(), kOtherPort);  // the word stays the other viewer's
    Area()->port.store(wisp::kNoPort);
}

TEST(ViewerSessionNoticeTest, ControlWithoutViewerSaysSoAndSetsTheMasks) {
    ASSERT_LT(Area()->port.load(), 0);
    ProcessResult result = wisp_test::RunViewerToEnd(kViewer, {"--set", "5=0x40"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Area()->masks[5].load(), 0x40u);
    EXPECT_TRUE(Contains(result.errors, "no viewer listens in namespace ")) << result.errors;
}

}  // namespace
