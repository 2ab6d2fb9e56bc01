// The viewer's recordings and what it takes from the command it runs, through the real
// wisp-view and real traced programs: --record and --replay (whole, cut, refused), the
// command's output as records of the stream, the flight recorder (--last).
#include <OS.h>
#include <WispNamespace.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wisp/Protocol.h>

#include <string>
#include <vector>

#include "support/Json.h"
#include "support/Process.h"
#include "support/TextDiff.h"
#include "support/ViewerProgram.h"

namespace {

using wisp_test::JsonValue;
using wisp_test::LinesOf;
using wisp_test::ProcessResult;
using wisp_test::ReadWholeFile;

// Both paths are fixed when the tests are compiled. The viewer path is handed to RunViewer and
// ViewerProgram, the demo path goes behind "--" as the command to run.
const std::string kViewer = WISP_VIEWER_PATH;
const std::string kDemo = WISP_DEMO_PATH;

// Returns once the viewer has ended, with its exit code, standard output and standard error. Tests
// that need a viewer alive while they send to it or signal it use ViewerProgram instead.
ProcessResult RunViewer(const std::vector<std::string>& arguments) {
    return wisp_test::RunViewerToEnd(kViewer, arguments);
}

// The process id keeps test processes that run at the same time apart. Within one process only the
// name does that, so files in use together need different names, and the caller unlinks what it
// made.
std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + "wisp-record-" + std::to_string(getpid()) + "-" + name;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<JsonValue> JsonLines(const std::string& text) {
    std::vector<JsonValue> values;
    for (const std::string& line : LinesOf(text)) {
        JsonValue value;
        std::string error;
        // EXPECT rather than ASSERT, because an ASSERT needs a function that returns void and this
        // one returns a vector.
        EXPECT_TRUE(wisp_test::ParseJson(line, &value, &error)) << error << ": " << line;
        // A line that fails to parse still adds its value, so the size and the indexes match the
        // lines of the text.
        values.push_back(value);
    }
    return values;
}

// The demo under the viewer, recorded and shown as JSON at once.
struct RecordedDemo {
    // The paths are initialised before the constructor body runs, so the command line there can
    // already use them.
    std::string recording = TempPath("demo.wrec");
    std::string live = TempPath("demo-live.jsonl");
    ProcessResult result;

    RecordedDemo() {
        // Recording and JSON come from the same run. Two runs of the demo would differ in times
        // and thread ids, and a comparison line by line would then fail. The constructor checks
        // nothing itself, so a test has to look at result.exitCode first.
        result = RunViewer({"--record", recording, "--json", "-o", live, "--", kDemo});
    }
    // Deletes both files when the test leaves its scope, also when a failed ASSERT returns from
    // the test early.
    ~RecordedDemo() {
        unlink(recording.c_str());
        unlink(live.c_str());
    }
};

TEST(ViewerRecordTest, ReplayedJsonIsTheLiveJsonLineForLine) {
    RecordedDemo demo;
    ASSERT_EQ(demo.result.exitCode, 0) << demo.result.errors;
    struct stat info;
    ASSERT_EQ(stat(demo.recording.c_str(), &info), 0);
    // The mask strips the file type bits from st_mode. What is left must be 0600: read and write
    // for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ProcessResult replay = RunViewer({"--replay", demo.recording, "--json"});
    EXPECT_EQ(replay.exitCode, 0) << replay.errors;
    std::string live = ReadWholeFile(demo.live);
    EXPECT_SAME_TEXT(live, replay.output);
    // Traces, the demo's own lines and the summary; the replay's summary on standard error
    // is the live one too.
    std::vector<JsonValue> lines = JsonLines(live);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["kind"].text, "summary");
    // Two empty outputs would also be equal, so a lower bound on the count shows that the
    // comparison above had something to compare.
    EXPECT_GT(lines.back()["received"].Integer(), 50);
    bool output = false;
    for (const JsonValue& line : lines) output |= line["kind"].text == "output";
    EXPECT_TRUE(output);
    // The text is taken from " traces received" to the end, which drops the count in front of it
    // and anything the viewer wrote earlier. The count itself was already compared, in the summary
    // line of the JSON.
    std::string summary = demo.result.errors.substr(demo.result.errors.find(" traces received"));
    EXPECT_TRUE(Contains(replay.errors, summary)) << replay.errors;
}

TEST(ViewerRecordTest, ReplayedTextIsTheLiveText) {
    std::string recording = TempPath("text.wrec");
    std::string live = TempPath("text-live.txt");
    ProcessResult result = RunViewer(
        {"--record", recording, "--no-color", "--name", "3=compute", "-o", live, "--", kDemo});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // The replay gets the same --no-color and --name options as the live run, since both shape the
    // text that is compared.
    ProcessResult replay = RunViewer({"--replay", recording, "--no-color", "--name", "3=compute"});
    EXPECT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_SAME_TEXT(ReadWholeFile(live), replay.output);
    // The two texts could agree with the name missing from both, so its presence is checked
    // separately.
    EXPECT_TRUE(Contains(replay.output, "  category 3 (compute)  ")) << replay.output;
    unlink(recording.c_str());
    unlink(live.c_str());
}

TEST(ViewerRecordTest, CutRecordingReplaysItsWholeFramesAndSaysWhere) {
    RecordedDemo demo;
    ASSERT_EQ(demo.result.exitCode, 0) << demo.result.errors;
    std::string bytes = ReadWholeFile(demo.recording);
    // Guards the choice of the cut below: half of more than 2000 bytes is at least 1000, room for
    // the more than ten lines expected later.
    ASSERT_GT(bytes.size(), 2000u);
    std::string cutPath = TempPath("cut.wrec");
    // Cut inside a frame, well into the file: everything before the cut frame is replayed.
    size_t cut = bytes.size() / 2;
    std::FILE* file = std::fopen(cutPath.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, cut, file);
    std::fclose(file);

    ProcessResult whole = RunViewer({"--replay", demo.recording, "--json"});
    ProcessResult replay = RunViewer({"--replay", cutPath, "--json"});
    // A cut recording is no failure for the exit code. The cut is told on standard error, as its
    // first line.
    EXPECT_EQ(replay.exitCode, 0);
    std::vector<std::string> errors = LinesOf(replay.errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(Contains(errors[0], cutPath + " is cut after byte ")) << replay.errors;
    // What it replays is the start of the whole replay, then its own summary.
    std::vector<std::string> shown = LinesOf(replay.output);
    std::vector<std::string> all = LinesOf(whole.output);
    ASSERT_GT(shown.size(), 10u);
    ASSERT_LT(shown.size(), all.size());
    // The bound i + 1 < size leaves out the last line. That is the cut replay's own summary, whose
    // counts cannot match a trace line at the same place in the whole replay.
    for (size_t i = 0; i + 1 < shown.size(); i++) EXPECT_EQ(shown[i], all[i]) << i;
    EXPECT_TRUE(Contains(shown.back(), "\"kind\":\"summary\""));
    unlink(cutPath.c_str());
}

TEST(ViewerRecordTest, RecordingOfAKilledViewerReplaysWhatItHadWritten) {
    std::string path = TempPath("killed.wrec");
    wisp_test::ViewerProgram viewer(kViewer, {"--record", path});
    ASSERT_TRUE(viewer.Listening());
    for (int i = 0; i < 10; i++) {
        // The numbers i + 1 run from 1 to 10 without a gap, which the expected "0 lost" depends
        // on. Times lie one microsecond apart.
        std::string bytes = wisp_test::ForgedTrace(3, 1, 78, 78, i + 1, 1700000000000000 + i,
                                                   "Killed()", std::to_string(i).c_str());
        // With B_TIMEOUT a full port makes the write wait for up to one second instead of blocking
        // the test for good.
        ASSERT_EQ(write_port_etc(viewer.Port(), wisp::kTraceMessageCode, bytes.data(), bytes.size(),
                                 B_TIMEOUT, 1000000),
                  B_OK);
    }
    // Once the port has run empty the viewer has written what it received (up to five
    // seconds); then it is killed, with no chance to finish the recording.
    for (int i = 0; i < 100; i++) {
        // The file is replayed while the first viewer still has it open, so an early attempt may
        // find fewer traces. The loop asks again after 50 ms, 100 times at most.
        if (Contains(RunViewer({"--replay", path}).errors, " 10 traces received")) break;
        usleep(50000);
    }
    // SIGKILL cannot be caught, so no handler of the viewer runs. The result must name that
    // signal, which shows that the viewer was still alive until then.
    EXPECT_EQ(viewer.Stop(SIGKILL).signal, SIGKILL);
    ProcessResult replay = RunViewer({"--replay", path, "--json"});
    EXPECT_EQ(replay.exitCode, 0);
    EXPECT_TRUE(Contains(replay.errors, "wisp-view: 10 traces received, 0 lost, 0 malformed\n"))
        << replay.errors;
    EXPECT_EQ(JsonLines(replay.output).size(), 11u);  // and the summary
    unlink(path.c_str());
}

TEST(ViewerRecordTest, RefusesAFileThatIsNoRecording) {
    std::string path = TempPath("not-a-recording");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("{\"kind\":\"trace\"}\n", file);
    std::fclose(file);
    // The first path exists but holds a line of JSON, the second does not exist. The two need
    // different messages, so that a user can tell a wrong file from a wrong path.
    const std::pair<std::string, const char*> kCases[] = {
        {path, "is not a recording of wisp-view"},
        {path + "-missing", "cannot read"},
    };
    for (const auto& [replayed, error] : kCases) {
        ProcessResult result = RunViewer({"--replay", replayed});
        // A file that cannot be replayed gives exit code 1. A wrong command line gives 2.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(Contains(result.errors, error)) << result.errors;
        EXPECT_TRUE(result.output.empty());
    }
    unlink(path.c_str());
}

TEST(ViewerRecordTest, RecordingAloneShowsNothingAndCountsTheMessages) {
    std::string path = TempPath("alone.wrec");
    ProcessResult result = RunViewer(
        {"--record", path, "--", wisp_test::TestProgram("trace_probe"), "simple", "6", "1", "25"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.output.empty()) << result.output;
    // The probe's one line of output is a frame too.
    EXPECT_TRUE(Contains(result.errors, "wisp-view: 26 messages recorded in " + path))
        << result.errors;
    ProcessResult replay = RunViewer({"--replay", path, "--no-color"});
    // The replay counts traces alone as received: 25 of the 26 recorded messages. The remaining
    // one is the probe's line, which the text output shows behind "  | ".
    EXPECT_TRUE(Contains(replay.errors, "wisp-view: 25 traces received, 0 lost, 0 malformed\n"))
        << replay.errors;
    EXPECT_TRUE(Contains(replay.output, "  | enabled=1 ")) << replay.output;
    unlink(path.c_str());
}

TEST(ViewerRecordTest, BurstOfEightThreadsIsRecordedWithNoneLost) {
    // 8 threads x 100,000 traces (and a first and a last one) into a ring of 256 MiB.
    std::string path = TempPath("burst.wrec");
    ProcessResult result = RunViewer({"--buffer", "256M", "--record", path, "--",
                                      wisp_test::TestProgram("trace_load"), "7", "8", "100000"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // The traces and the one line the program prints.
    EXPECT_TRUE(Contains(result.errors, "wisp-view: 800003 messages recorded in " + path))
        << result.errors;
    EXPECT_FALSE(Contains(result.errors, "on the port:")) << result.errors;
    // The text of all these traces goes to /dev/null, since just the summary on standard error is
    // checked.
    ProcessResult replay = RunViewer({"--replay", path, "-o", "/dev/null"});
    EXPECT_TRUE(Contains(replay.errors, "wisp-view: 800002 traces received, 0 lost, 0 malformed\n"))
        << replay.errors;
    printf("recorded burst: %s", replay.errors.c_str());
    unlink(path.c_str());
}

TEST(ViewerOutputCaptureTest, CommandLinesAreRecordsAmongTheTraces) {
    // The last piece of output has no newline at its end, so the viewer has to turn it into a
    // record when the stream closes.
    ProcessResult result = RunViewer(
        {"--json", "--", "/bin/sh", "-c", "echo first; echo 'to stderr' >&2; printf 'no end'"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    std::vector<JsonValue> lines = JsonLines(result.output);
    ASSERT_EQ(lines.size(), 4u) << result.output;
    std::vector<std::pair<std::string, std::string>> seen;
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(lines[i]["kind"].text, "output");
        EXPECT_EQ(lines[i]["time"].type, JsonValue::Type::kNumber);
        EXPECT_GT(lines[i]["team"].Integer(), 0);
        seen.push_back({lines[i]["stream"].text, lines[i]["text"].text});
    }
    // stdout and stderr are two pipes: their order between each other is not kept.
    std::sort(seen.begin(), seen.end());
    // Pairs sort by stream and then by text, so "stderr" comes first and "first" stands before "no
    // end" by the alphabet. The check therefore says nothing about the order of arrival.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"stderr", "to stderr"}, {"stdout", "first"}, {"stdout", "no end"}}));
    EXPECT_EQ(lines[3]["kind"].text, "summary");
}

TEST(ViewerFlightRecorderTest, WritesTheNewestTracesWhenTheCommandCrashes) {
    // 400 traces of about 200 bytes through a recorder of 16 KiB: only the newest stay.
    std::string script = "\"$0\" simple 6 1 400 >/dev/null; kill -SEGV $$";
    // The shell takes the argument after the script as $0, so the script can call trace_probe
    // without its path being quoted into the text. $$ is the shell itself, which kills itself
    // after the probe has ended.
    ProcessResult result = RunViewer({"--last", "16K", "--json", "--", "/bin/sh", "-c", script,
                                      wisp_test::TestProgram("trace_probe")});
    EXPECT_EQ(result.exitCode, 128 + SIGSEGV) << result.errors;
    std::vector<JsonValue> lines = JsonLines(result.output);
    ASSERT_GT(lines.size(), 10u) << result.errors;
    // 16 KiB divided by about 200 bytes is roughly 80 traces, well below the 400 sent. Fewer than
    // 200 lines proves that old ones were dropped.
    EXPECT_LT(lines.size(), 200u);
    EXPECT_EQ(lines.back()["kind"].text, "summary");
    // The summary is the last line, so the newest trace is the one before it. The ASSERT on the
    // size above keeps this index valid.
    const JsonValue& newest = lines[lines.size() - 2];
    EXPECT_EQ(newest["kind"].text, "trace");
    // The probe counts from 0, so the last of 400 traces carries "399".
    EXPECT_EQ(newest["description"].text, "399");
    EXPECT_TRUE(Contains(result.errors, "the flight recorder wrote ")) << result.errors;
}

TEST(ViewerFlightRecorderTest, ShowsNothingUntilSigusr1AndThenTheNewestTraces) {
    std::string path = TempPath("flight.wrec");
    wisp_test::ViewerProgram viewer(kViewer, {"--last", "64K", "--record", path});
    ASSERT_TRUE(viewer.Listening());
    for (int i = 0; i < 3; i++) {
        std::string bytes = wisp_test::ForgedTrace(3, 1, 77, 77, i + 1, 1700000000000000 + i,
                                                   "Flight()", std::to_string(i).c_str());
        ASSERT_EQ(
            write_port_etc(viewer.Port(), 'objt', bytes.data(), bytes.size(), B_TIMEOUT, 1000000),
            B_OK);
    }
    // Gives the viewer time to take the three traces off its port before the signal, and to create
    // the file too early if it were going to.
    usleep(200000);
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0) << "written before it was asked for";
    kill(viewer.Pid(), SIGUSR1);
    // The dump is there once the file replays whole (up to five seconds).
    ProcessResult replay;
    for (int i = 0; i < 100; i++) {
        replay = RunViewer({"--replay", path, "--no-color"});
        // A replay of a cut file ends in a summary as well, so finding the summary is not enough:
        // the message about a cut must also be gone.
        if (Contains(replay.errors, " traces received") && !Contains(replay.errors, " is cut ")) {
            break;
        }
        usleep(50000);
    }
    EXPECT_TRUE(Contains(replay.errors, "wisp-view: 3 traces received, 0 lost, 0 malformed\n"))
        << replay.errors;
    // The viewer went on running after SIGUSR1. SIGINT now ends it in the normal way, with exit
    // code 0, and its standard error becomes available.
    ProcessResult result = viewer.Stop(SIGINT);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.errors, "wisp-view: the flight recorder wrote 3 frames"))
        << result.errors;
    unlink(path.c_str());
}

}  // namespace
