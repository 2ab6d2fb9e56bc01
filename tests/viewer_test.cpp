// The viewer wisp-view, run as the real program in the test's namespace: its text blocks, JSON
// Lines and timeline, the command it runs, the control area it leaves, lost and malformed
// messages; and its decoder and loss bookkeeping on their own.
#include <Message.h>
#include <OS.h>
#include <Wisp.h>
#include <WispNamespace.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Elapsed.h"
#include "core/LossTracker.h"
#include "core/TraceDecoder.h"
#include "support/Json.h"
#include "support/Process.h"
#include "support/TextDiff.h"
#include "support/ViewerProgram.h"

namespace {

using wisp_test::JsonValue;
using wisp_test::LinesOf;
using wisp_test::ProcessOptions;
using wisp_test::ProcessResult;
using wisp_test::ReadWholeFile;
using wisp_test::RunningProgram;

// Both paths are fixed when the tests are compiled. RunViewer and ListeningViewer put the viewer
// path in front of the arguments they are given.
const std::string kViewer = WISP_VIEWER_PATH;
const std::string kDemo = WISP_DEMO_PATH;

// 2023-11-14 22:13:20 UTC; the viewer runs with TZ=UTC where a test compares times.
constexpr int64_t kBaseTime = 1700000000000000;

// The control block of this test's namespace. The viewer process works on the same shared area, so
// its port and masks can be read and changed here while it runs.
wisp::ControlBlock* Area() { return CAM.data.load(); }

// Options for running the viewer: standard error captured, times in UTC.
ProcessOptions ViewerProcess() {
    ProcessOptions options;
    options.captureErrors = true;
    // Without a fixed time zone the headings would show local time, and expected texts such as
    // 22:13:20 would hold on some machines and not on others.
    options.environment = {"TZ=UTC"};
    return options;
}

// The arguments are taken by value because the program's path is inserted in front of them. The
// call returns after the viewer has ended.
ProcessResult RunViewer(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kViewer);
    return wisp_test::RunProgram(arguments, ViewerProcess());
}

std::string TempPath(const char* name) {
    return std::string(testing::TempDir()) + "wisp-view-" + std::to_string(getpid()) + "-" + name;
}

// Removes what a run in another namespace left behind.
void RemoveNamespace(const std::string& name) {
    // The name is copied into a string before the variable changes, so that it can be put back at
    // the end.
    std::string own = wisp_namespace();
    setenv("WISP_NAMESPACE", name.c_str(), 1);
    // Both removals act on the namespace that WISP_NAMESPACE names at that moment. They have to
    // stand between the two setenv calls, or they would hit the area that this test process itself
    // uses.
    remove_area_name(wisp::kAreaName);
    remove_runtime_directory();
    setenv("WISP_NAMESPACE", own.c_str(), 1);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A viewer that listens in the background until the test stops it.
class ListeningViewer {
public:
    explicit ListeningViewer(std::vector<std::string> arguments = {}) {
        // A negative port word means that no viewer listens. If an old port were still there, the
        // loop below would take it at once for the port of the new viewer.
        EXPECT_LT(Area()->port.load(), 0) << "a viewer listens already";
        arguments.insert(arguments.begin(), kViewer);
        fProgram = std::make_unique<RunningProgram>(arguments, ViewerProcess());
        // Wait (at most ten seconds) until the viewer has written its port into the area.
        for (int i = 0; i < 10000 && fProgram->Running(); i++) {
            // With acquire order, later reads of the area, such as the masks, are not moved ahead
            // of this load.
            fPort = Area()->port.load(std::memory_order_acquire);
            if (fPort >= 0) return;
            usleep(1000);
        }
        // A constructor cannot use ASSERT, so the failure is recorded and construction goes on
        // with fPort at -1. That is why the tests begin with ASSERT_TRUE(viewer.Listening()).
        ADD_FAILURE() << "the viewer did not start listening";
    }

    port_id Port() const { return fPort; }
    bool Listening() const { return fPort >= 0; }

    // Sends the signal and waits for the end, after which the captured output is complete. Tests
    // call it directly after sending and expect those messages in the result, so the viewer must
    // empty its port before it leaves.
    ProcessResult Stop(int signal = SIGINT) {
        fProgram->Signal(signal);
        return fProgram->Wait();
    }

private:
    std::unique_ptr<RunningProgram> fProgram;
    port_id fPort = -1;
};

// What a test wants in one trace. The texts are plain pointers that are not owned, so a string
// built at run time has to live as long as the fields that point to it.
struct TraceFields {
    int32_t category;
    uint32_t event;
    int32_t sequence;
    int64_t time;
    uint32_t line;
    const char* file;
    const char* method;
    const char* description;
    const char* details;
};

// Made-up ids for the forged traces. The viewer shows and counts whatever ids the record carries,
// so no process or thread with these numbers has to exist.
constexpr int32_t kTeam = 4242;
constexpr int32_t kThread = 4243;

wisp::FingerPrint RecordOf(const TraceFields& wanted, int32_t team = kTeam) {
    // Zeroed first, so that any byte of the record not assigned below has a known value when the
    // whole struct is copied into the message.
    wisp::FingerPrint record = {};
    record.category = wanted.category;
    record.event = wanted.event;
    record.thread = kThread;
    record.team = team;
    record.time = wanted.time;
    record.line = wanted.line;
    record.sequence = wanted.sequence;
    return record;
}

// The bytes of a message as the library builds it, fields in the library's order (a method
// entry adds "X" before "D").
std::string Flatten(const BMessage& message) {
    // The size is asked for first and the string made exactly that long, so the bytes hold the
    // flattened message and nothing behind it. Tests rely on this when they truncate it or quote
    // its size.
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    return bytes;
}

BMessage TraceMessage(const TraceFields& wanted, int32_t team = kTeam) {
    wisp::FingerPrint record = RecordOf(wanted, team);
    BMessage message;
    message.AddData("P", B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString("F", wanted.file);
    message.AddString("M", wanted.method);
    // The entry event is 64. For kTraces[1] the fields therefore go in as P, F, M, X, D, and for
    // the other traces as P, F, M, D, X. The decoder has to take both orders.
    bool entry = wanted.event == wisp::kMethodEntryEvent;
    if (!entry) message.AddString("D", wanted.description);
    message.AddString("X", wanted.details);
    if (entry) message.AddString("D", wanted.description);
    return message;
}

// Waits up to two seconds for room in the port. The code can be replaced so that a test can send a
// message under a wrong one.
void Send(port_id port, const std::string& bytes, int32_t code = wisp::kTraceMessageCode) {
    EXPECT_EQ(write_port_etc(port, code, bytes.data(), bytes.size(), B_TIMEOUT, 2000000), B_OK);
}

void SendTrace(port_id port, const TraceFields& wanted, int32_t team = kTeam) {
    Send(port, Flatten(TraceMessage(wanted, team)));
}

// One trace of every kind, and texts that need care.
const TraceFields kTraces[] = {
    {3, 1, 1, kBaseTime + 123456, 42, "demo.cpp", "void Demo::Run(int)", "starting 3 rounds", ""},
    {3, 64, 2, kBaseTime + 123500, 50, "demo.cpp", "void Demo::Step()", "step=1", ""},
    {3, 128, 3, kBaseTime + 123750, 50, "demo.cpp", "void Demo::Step()", ".000250", ""},
    {5, 2, 4, kBaseTime + 2000001, 77, "window.cpp", "void Demo::Show()", "the window",
     "Inspecting a BWindow:\n\nBWindow (0x00001234)\n  |  Title: \"Demo\"\n"},
    {7, 4, 5, kBaseTime + 3000000, 9, "inventory.cpp", "Inventory::Inventory(int)", "", ""},
    {7, 4, 6, kBaseTime + 3000001, 10, "odd.cpp", "Odd()", "bell\a and\ttab\r\nsecond line", ""},
};

TEST(ViewerOutputTest, PrintsOneBlockPerTrace) {
    ListeningViewer viewer({"--no-color"});
    ASSERT_TRUE(viewer.Listening());
    for (const TraceFields& wanted : kTraces) SendTrace(viewer.Port(), wanted);
    // The output is compared after the viewer has ended, so no wait for the single blocks is
    // needed.
    ProcessResult result = viewer.Stop();

    EXPECT_EQ(result.exitCode, 0);
    // Events 64 and 128 are shown as entry and exit, others by number. The exit text .000250 gains
    // "(250 µs)". An empty description gives no line, and details are indented by four while their
    // empty line stays empty. In #6 the bell becomes \x07 and the carriage return \x0d, while the
    // tab stays and the newline starts a new indented line.
    EXPECT_SAME_TEXT(
        "#1  22:13:20.123456  team 4242  thread 4243  category 3  event 1  demo.cpp:42\n"
        "  void Demo::Run(int)\n"
        "  starting 3 rounds\n"
        "#2  22:13:20.123500  team 4242  thread 4243  category 3  entry  demo.cpp:50\n"
        "  void Demo::Step()\n"
        "  step=1\n"
        "#3  22:13:20.123750  team 4242  thread 4243  category 3  exit  demo.cpp:50\n"
        "  void Demo::Step()\n"
        "  .000250 (250 \xc2\xb5s)\n"
        "#4  22:13:22.000001  team 4242  thread 4243  category 5  event 2  window.cpp:77\n"
        "  void Demo::Show()\n"
        "  the window\n"
        "    Inspecting a BWindow:\n"
        "\n"
        "    BWindow (0x00001234)\n"
        "      |  Title: \"Demo\"\n"
        "#5  22:13:23.000000  team 4242  thread 4243  category 7  event 4  inventory.cpp:9\n"
        "  Inventory::Inventory(int)\n"
        "#6  22:13:23.000001  team 4242  thread 4243  category 7  event 4  odd.cpp:10\n"
        "  Odd()\n"
        "  bell\\x07 and\ttab\\x0d\n"
        "  second line\n",
        result.output);
    // The first line holds the port number, which differs from run to run, so it is built from the
    // live viewer. The counts follow from kTraces: three traces in category 3, one in 5 and two in
    // 7 make 6, all from one team.
    EXPECT_SAME_TEXT("wisp-view: namespace " + std::string(wisp_namespace()) + ", port " +
                         std::to_string(viewer.Port()) +
                         ": every category; shows text on standard output; Ctrl-C stops\n"
                         "wisp-view: 6 traces received, 0 lost, 0 malformed\n"
                         "  category 3: 3\n"
                         "  category 5: 1\n"
                         "  category 7: 2\n"
                         "  team 4242: 6 received, 0 lost\n",
                     result.errors);
}

// The heading line's texts, the category's name and the file: short and visible ones, long
// ones, and ones with bytes to hide, each where it belongs in the line.
TEST(ViewerOutputTest, HeadingTextsOfEveryKindStayInPlace) {
    // 204 characters in all. The string is declared before the array because the third entry keeps
    // a pointer into it.
    const std::string longFile = std::string(200, 'f') + ".cpp";
    const TraceFields traces[] = {
        {3, 1, 1, kBaseTime, 1, "net.cpp", "N()", "", ""},
        {5, 1, 2, kBaseTime, 2, "esc\x1b[31m.cpp", "E()", "", ""},
        {3, 1, 3, kBaseTime, 3, longFile.c_str(), "L()", "", ""},
    };
    // The second name is split into two literals because a hex escape takes all hex digits that
    // follow. Written in one piece, \x7fd would swallow the d.
    ListeningViewer viewer({"--no-color", "--name", "3=network", "--name",
                            "5=b\x7f"
                            "d"});
    ASSERT_TRUE(viewer.Listening());
    for (const TraceFields& wanted : traces) SendTrace(viewer.Port(), wanted);
    ProcessResult result = viewer.Stop();

    // The escape byte and the delete byte appear as \x1b and \x7f, so they reach the terminal as
    // plain text and cannot change its colours. The long name is neither cut nor allowed to push
    // the line number out of place.
    EXPECT_SAME_TEXT(
        "#1  22:13:20.000000  team 4242  thread 4243  category 3 (network)  event 1  net.cpp:1\n"
        "  N()\n"
        "#2  22:13:20.000000  team 4242  thread 4243  category 5 (b\\x7fd)  event 1  "
        "esc\\x1b[31m.cpp:2\n"
        "  E()\n"
        "#3  22:13:20.000000  team 4242  thread 4243  category 3 (network)  event 1  " +
            longFile +
            ":3\n"
            "  L()\n",
        result.output);
}

TEST(ViewerOutputTest, JsonLinesCarryEveryField) {
    // Values at the edges: the event and the line number are both above INT32_MAX, so they show
    // whether the viewer keeps them unsigned. The time is negative, and the texts hold quotes, a
    // backslash, two- and four-byte UTF-8, a stray byte and control characters.
    const TraceFields tricky = {12,
                                0x80000000u,
                                7,
                                -1,
                                4000000000u,
                                "dir/\"quoted\".cpp",
                                "a\\b",
                                "caf\xc3\xa9 \xf0\x9f\x99\x82 \xff end",
                                "line 1\nline 2\t\x01\n"};
    ListeningViewer viewer({"--json"});
    ASSERT_TRUE(viewer.Listening());
    for (const TraceFields& wanted : kTraces) SendTrace(viewer.Port(), wanted);
    // The negative team id must come out signed. It also makes this a team of its own, so its
    // number 7 is not compared with the numbers of team 4242.
    SendTrace(viewer.Port(), tricky, -5);
    ProcessResult result = viewer.Stop();
    EXPECT_EQ(result.exitCode, 0);

    std::vector<std::string> lines = LinesOf(result.output);
    // Six traces from kTraces, the tricky one and the summary make 8 lines.
    ASSERT_EQ(lines.size(), std::size(kTraces) + 2);
    JsonValue summary;
    std::string summaryError;
    ASSERT_TRUE(wisp_test::ParseJson(lines.back(), &summary, &summaryError)) << summaryError;
    EXPECT_EQ(summary["kind"].text, "summary");
    EXPECT_EQ(summary["received"].Integer(), static_cast<long long>(std::size(kTraces) + 1));
    // With the summary gone, lines[i] belongs to sent[i], and the tricky trace is the last of
    // both.
    lines.pop_back();
    std::vector<TraceFields> sent(std::begin(kTraces), std::end(kTraces));
    sent.push_back(tricky);
    for (size_t i = 0; i < lines.size(); i++) {
        SCOPED_TRACE(lines[i]);
        JsonValue object;
        std::string error;
        ASSERT_TRUE(wisp_test::ParseJson(lines[i], &object, &error)) << error;
        const TraceFields& wanted = sent[i];
        bool isTricky = i + 1 == lines.size();
        EXPECT_EQ(object["kind"].text, "trace");
        EXPECT_EQ(object["sequence"].Integer(), wanted.sequence);
        EXPECT_EQ(object["time"].Integer(), wanted.time);
        EXPECT_EQ(object["team"].Integer(), isTricky ? -5 : kTeam);
        EXPECT_EQ(object["thread"].Integer(), kThread);
        EXPECT_EQ(object["category"].Integer(), wanted.category);
        EXPECT_EQ(object["event"].Integer(), static_cast<long long>(wanted.event));
        EXPECT_EQ(object["line"].Integer(), static_cast<long long>(wanted.line));
        EXPECT_EQ(object["file"].text, wanted.file);
        EXPECT_EQ(object["method"].text, wanted.method);
        // A byte that is not UTF-8 becomes U+FFFD, so that the line stays valid JSON.
        EXPECT_EQ(object["description"].text,
                  isTricky ? "caf\xc3\xa9 \xf0\x9f\x99\x82 \xef\xbf\xbd end" : wanted.description);
        EXPECT_EQ(object["details"].text, wanted.details);
        std::string eventName = wanted.event == 64    ? "entry"
                                : wanted.event == 128 ? "exit"
                                                      : "event " + std::to_string(wanted.event);
        EXPECT_EQ(object["event_name"].text, eventName);
        // No --name was given in this run, so the category's name is the word with its number.
        EXPECT_EQ(object["category_name"].text, "category " + std::to_string(wanted.category));
        // An exit carries its elapsed time as a number too.
        EXPECT_EQ(object["elapsed_us"].type == JsonValue::Type::kNumber, wanted.event == 128);
        if (wanted.event == 128) {
            EXPECT_EQ(object["elapsed_us"].Integer(), 250);
        }
    }
}

// Method scopes become begin and end events that pair up on every thread, innermost first.
void ExpectBalancedScopes(const JsonValue& events) {
    // One stack of open scopes for each pair of process and thread. Scopes of different threads
    // may overlap in the file, so a shared stack would report false mismatches.
    std::map<std::pair<long long, long long>, std::vector<std::string>> open;
    int begins = 0;
    for (const JsonValue& event : events.items) {
        ASSERT_EQ(event.type, JsonValue::Type::kObject);
        const std::string& phase = event["ph"].text;
        // In the trace event format "M" marks metadata, such as names, and not something that
        // happened. It is skipped before the checks for a time and ids.
        if (phase == "M") continue;
        ASSERT_EQ(event["ts"].type, JsonValue::Type::kNumber);
        ASSERT_EQ(event["pid"].type, JsonValue::Type::kNumber);
        ASSERT_EQ(event["tid"].type, JsonValue::Type::kNumber);
        auto& stack = open[{event["pid"].Integer(), event["tid"].Integer()}];
        if (phase == "B") {
            stack.push_back(event["name"].text);
            begins++;
        } else if (phase == "E") {
            // back() on an empty vector is undefined, so the check has to stop here. An ASSERT
            // leaves this helper but not the test that called it.
            ASSERT_FALSE(stack.empty()) << "an end without its begin";
            EXPECT_EQ(stack.back(), event["name"].text);
            stack.pop_back();
        } else {
            // Apart from metadata, begins and ends, a timeline may hold only instants.
            EXPECT_EQ(phase, "i");
        }
    }
    for (const auto& [thread, stack] : open) EXPECT_TRUE(stack.empty()) << "scopes left open";
    // A timeline without a single scope would pass all the checks above, so at least one begin is
    // required.
    EXPECT_GT(begins, 0);
}

TEST(ViewerTimelineTest, DemoTimelineIsValidJsonWithPairedScopes) {
    std::string path = TempPath("timeline.json");
    // The normal output is thrown away, as the test reads the timeline file alone. The viewer has
    // ended by then, which matters because the JSON array has to be closed to parse.
    ProcessResult result = RunViewer({"-o", "/dev/null", "--chrome-trace", path, "--", kDemo});
    EXPECT_EQ(result.exitCode, 0) << result.errors;

    JsonValue timeline;
    std::string error;
    ASSERT_TRUE(wisp_test::ParseJson(ReadWholeFile(path), &timeline, &error)) << error;
    ASSERT_EQ(timeline.type, JsonValue::Type::kArray);
    ExpectBalancedScopes(timeline);

    // The recursion nests its scopes; the simple traces are instants with their texts.
    int deepest = 0, depth = 0;
    bool instantWithText = false;
    for (const JsonValue& event : timeline.items) {
        bool fibonacci = Contains(event["name"].text, "Fibonacci");
        // Raises the depth first and compares afterwards, so a single scope counts as depth 1.
        // Each end lowers it again, and deepest keeps the largest value reached.
        if (event["ph"].text == "B" && fibonacci) deepest = std::max(deepest, ++depth);
        if (event["ph"].text == "E" && fibonacci) depth--;
        // An instant takes its name from the trace's description. The method that issued it is
        // found under args.
        if (event["ph"].text == "i" && event["name"].text == "Fibonacci(4) = 3") {
            instantWithText = Contains(event["args"]["method"].text, "main");
        }
    }
    EXPECT_EQ(deepest, 4);
    EXPECT_TRUE(instantWithText);
    unlink(path.c_str());
}

TEST(ViewerTimelineTest, ExitWithoutEntryBecomesAnInstant) {
    std::string path = TempPath("orphan.json");
    {
        ListeningViewer viewer({"-o", "/dev/null", "--chrome-trace", path});
        ASSERT_TRUE(viewer.Listening());
        // An exit whose entry the viewer never saw, then a whole scope.
        SendTrace(viewer.Port(), {3, 128, 1, kBaseTime, 1, "a.cpp", "Early()", ".000001", ""});
        // The times 5 and 9 lie four microseconds apart, which agrees with the elapsed text
        // .000004 of the exit.
        SendTrace(viewer.Port(), {3, 64, 2, kBaseTime + 5, 2, "a.cpp", "Later()", "", ""});
        SendTrace(viewer.Port(), {3, 128, 3, kBaseTime + 9, 2, "a.cpp", "Later()", ".000004", ""});
        EXPECT_EQ(viewer.Stop().exitCode, 0);
    }
    JsonValue timeline;
    std::string error;
    ASSERT_TRUE(wisp_test::ParseJson(ReadWholeFile(path), &timeline, &error)) << error;
    // Would fail if the early exit were written as an "E", since no "B" of that thread comes
    // before it.
    ExpectBalancedScopes(timeline);
    std::vector<std::string> phases;
    for (const JsonValue& event : timeline.items) {
        if (event["ph"].text != "M") phases.push_back(event["ph"].text + " " + event["name"].text);
    }
    // Also fixes the order: the instant stays in front of the scope, as the traces were sent.
    EXPECT_EQ(phases, (std::vector<std::string>{"i Early()", "B Later()", "E Later()"}));
    unlink(path.c_str());
}

TEST(ViewerDemoTest, ShowsEveryKindOfTraceFromTheDemo) {
    std::string path = TempPath("demo.jsonl");
    ProcessResult result = RunViewer({"--json", "-o", path, "--", kDemo});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(Contains(result.errors, " traces received, 0 lost, 0 malformed\n"))
        << result.errors;

    std::map<long long, int> perCategory;
    std::map<std::string, int> perEvent;
    std::map<long long, int> perThread;
    std::map<long long, int> perTeam;
    bool classTrace = false;
    bool objectTrace = false;
    std::map<std::string, int> kinds;
    for (const std::string& line : LinesOf(ReadWholeFile(path))) {
        JsonValue object;
        std::string error;
        ASSERT_TRUE(wisp_test::ParseJson(line, &object, &error)) << error << ": " << line;
        kinds[object["kind"].text]++;
        // Output and summary lines lack the fields of a trace. Reading them further would add
        // false entries to the counts.
        if (object["kind"].text != "trace") continue;
        perTeam[object["team"].Integer()]++;
        perCategory[object["category"].Integer()]++;
        perEvent[object["event_name"].text]++;
        perThread[object["thread"].Integer()]++;
        // The trace of a constructor is recognised by its method together with an empty
        // description.
        if (Contains(object["method"].text, "Inventory::Inventory") &&
            object["description"].text.empty()) {
            classTrace = true;
        }
        // rfind with start position 0 can match at the very beginning only, so this tests for a
        // prefix without searching the rest of the text.
        if (object["details"].text.rfind("Inspecting a status_t:\n", 0) == 0) objectTrace = true;
    }
    // Looking up a missing key with [] yields 0, so a category that never appeared fails the
    // comparison with its number printed.
    for (long long category : {1, 2, 3, 4}) EXPECT_GT(perCategory[category], 0) << category;
    EXPECT_GT(perEvent["entry"], 0);
    // Each method that was entered must also have been left, so a lost entry or exit would show up
    // here.
    EXPECT_EQ(perEvent["entry"], perEvent["exit"]);
    EXPECT_GT(perEvent["event 1"], 0);
    EXPECT_TRUE(classTrace);
    // Every line is the viewer's: the demo's own output (its stderr here) is records of it.
    EXPECT_EQ(kinds.size(), kinds.count("trace") + kinds.count("output") + kinds.count("summary"));
    // The size of the map was compared first for a reason: a lookup with [] adds a missing key and
    // would change that size.
    EXPECT_EQ(kinds["summary"], 1);
    EXPECT_GT(kinds["output"], 0);
    EXPECT_TRUE(objectTrace);
    EXPECT_EQ(perTeam.size(), 1u);
    EXPECT_GE(perThread.size(), 4u);  // the main thread and three workers
    unlink(path.c_str());
}

TEST(ViewerLoadTest, BurstsOfSeveralApplicationsArriveWhole) {
    ListeningViewer viewer({"-o", "/dev/null"});
    ASSERT_TRUE(viewer.Listening());
    // Each burst fits the queue of its connection even at the system's default socket buffers.
    constexpr int kApplications = 4;
    // 4 programs with 200 traces each give the 800 expected in the summary.
    constexpr int kTracesEach = 200;
    std::vector<std::unique_ptr<RunningProgram>> applications;
    for (int i = 0; i < kApplications; i++) {
        // All the programs are started before the first one is waited for, so their bursts can
        // overlap at the viewer.
        applications.push_back(std::make_unique<RunningProgram>(
            std::vector<std::string>{wisp_test::TestProgram("trace_probe"), "simple", "9", "1",
                                     std::to_string(kTracesEach)}));
    }
    // Each program has to end before the viewer is stopped, or traces still to be sent would find
    // no one listening.
    for (auto& application : applications) EXPECT_EQ(application->Wait().exitCode, 0);
    ProcessResult result = viewer.Stop();
    EXPECT_TRUE(
        Contains(result.errors, "wisp-view: " + std::to_string(kApplications * kTracesEach) +
                                    " traces received, 0 lost, 0 malformed\n"))
        << result.errors;
}

// A shell script and the exit code the viewer must return for it. For a command killed by a signal
// that is 128 plus the signal number, as shells do it: 143 for SIGTERM.
struct CommandCase {
    const char* script;
    int status;
};

TEST(ViewerCommandTest, LeavesWithTheCommandsStatus) {
    const CommandCase kCases[] = {
        {"exit 0", 0},
        {"exit 7", 7},
        {"kill -TERM $$", 128 + SIGTERM},
    };
    for (const CommandCase& test : kCases) {
        SCOPED_TRACE(test.script);
        ProcessResult result = RunViewer({"--", "/bin/sh", "-c", test.script});
        EXPECT_EQ(result.exitCode, test.status);
        EXPECT_TRUE(Contains(result.errors, "wisp-view: 0 traces received")) << result.errors;
        // Checked after each run, because a port word left behind would make the next
        // ListeningViewer report that a viewer is there already.
        EXPECT_EQ(Area()->port.load(), wisp::kNoPort);
    }
}

TEST(ViewerCommandTest, CommandThatCannotRun) {
    ProcessResult result = RunViewer({"--", "/nonexistent/program"});
    // 127 is what a shell returns for a command it cannot find, so scripts can treat the viewer
    // like a shell here.
    EXPECT_EQ(result.exitCode, 127);
    EXPECT_TRUE(Contains(result.errors,
                         "wisp-view: cannot run '/nonexistent/program': No such file or directory"))
        << result.errors;
    EXPECT_EQ(Area()->port.load(), wisp::kNoPort);
}

TEST(ViewerCommandTest, CommandInheritsTheNamespaceAndIsTraced) {
    ProcessResult result = RunViewer(
        {"--no-color", "--", wisp_test::TestProgram("trace_probe"), "simple", "6", "1", "3"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // The probe prints what it saw, on the standard output it shares with the viewer.
    EXPECT_TRUE(Contains(result.output, "enabled=1")) << result.output;
    // The newlines on both sides and the two spaces tie the match to a whole description line. A
    // bare digit would also be found in times and ids.
    for (const char* description : {"\n  0\n", "\n  1\n", "\n  2\n"}) {
        EXPECT_TRUE(Contains(result.output, description)) << result.output;
    }
    EXPECT_TRUE(Contains(result.errors,
                         "wisp-view: 3 traces received, 0 lost, 0 malformed\n"
                         "  category 6: 3\n"))
        << result.errors;
}

TEST(ViewerCommandTest, SigtermIsPassedToTheCommand) {
    RunningProgram viewer({kViewer, "--", "sleep", "60"}, ViewerProcess());
    // Waits up to ten seconds for the port word. A signal sent earlier could reach the viewer
    // before it has set itself up.
    for (int i = 0; i < 10000 && Area()->port.load() < 0; i++) usleep(1000);
    ASSERT_GE(Area()->port.load(), 0);
    viewer.Signal(SIGTERM);
    ProcessResult result = viewer.Wait();
    // The code 143 is the command's own end by SIGTERM, passed on by the viewer. Had the signal
    // not reached sleep, the viewer would go on waiting for up to 60 seconds.
    EXPECT_EQ(result.exitCode, 128 + SIGTERM);
    EXPECT_EQ(Area()->port.load(), wisp::kNoPort);
}

TEST(ViewerSessionTest, GivesThePortBackAndDeletesIt) {
    ListeningViewer viewer;
    ASSERT_TRUE(viewer.Listening());
    port_id port = viewer.Port();
    ProcessResult result = viewer.Stop(SIGTERM);
    // Without a command SIGTERM is an ordinary way to stop the viewer, so the exit code is 0 and
    // not 128 plus the signal.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Area()->port.load(), wisp::kNoPort);
    std::string bytes = Flatten(TraceMessage(kTraces[0]));
    // The port id was noted before the stop. A write to it must now fail, which shows that the
    // port is gone and not merely missing from the area. The timeout of one millisecond keeps a
    // wrong result from delaying the test.
    EXPECT_NE(
        write_port_etc(port, wisp::kTraceMessageCode, bytes.data(), bytes.size(), B_TIMEOUT, 1000),
        B_OK);
}

TEST(ViewerSessionTest, LeavesAPortWordThatAnotherViewerTookOver) {
    ListeningViewer viewer;
    ASSERT_TRUE(viewer.Listening());
    constexpr int32_t kOtherViewersPort = 99999;
    // Writes another number over the port word, as a second viewer would. On leaving, the first
    // viewer may clear the word only if it still holds its own port.
    Area()->port.store(kOtherViewersPort);
    EXPECT_EQ(viewer.Stop().exitCode, 0);
    EXPECT_EQ(Area()->port.load(), kOtherViewersPort);
    // Resets the word by hand, since no viewer owns this number. Otherwise the next
    // ListeningViewer would find 99999, which is not negative, and fail.
    Area()->port.store(wisp::kNoPort);
}

// Command line options with the masks they must produce. A category that is not in the map is
// expected to have defaultMask.
struct MaskCase {
    std::vector<std::string> options;
    std::map<int, uint32_t> masks;  // the categories whose mask differs from the default
    uint32_t defaultMask;
};

TEST(ViewerSessionTest, SetsTheMasksOfItsOptions) {
    // --only opens the named categories and sets the rest to 0. Masks may be written in hex or
    // decimal, and the option as -c, --category N or --category=N. --view-mask acts on category
    // 40, so in the last case it closes the category that --only has just opened and all masks end
    // at 0.
    const MaskCase kCases[] = {
        {{}, {}, 0xffffffffu},
        {{"--only", "3,5"}, {{3, 0xffffffffu}, {5, 0xffffffffu}}, 0},
        {{"-c", "all=0", "--category", "3=0x41", "--category=99=12"}, {{3, 0x41}, {99, 12}}, 0},
        {{"--category", "7=0"}, {{7, 0}}, 0xffffffffu},
        {{"--view-mask", "0x5"}, {{40, 5}}, 0xffffffffu},
        {{"--only", "40", "--view-mask", "0"}, {}, 0},
    };
    for (const MaskCase& test : kCases) {
        SCOPED_TRACE(testing::PrintToString(test.options));
        // A new viewer for each case. It has to set all the masks and not just the named ones: the
        // fourth case expects 0xffffffff where the third left 0.
        ListeningViewer viewer(test.options);
        ASSERT_TRUE(viewer.Listening());
        for (int c = 0; c < wisp::kCategoryCount; c++) {
            auto special = test.masks.find(c);
            uint32_t expected = special != test.masks.end() ? special->second : test.defaultMask;
            // Compares all the categories, so an option that also touched a neighbour would be
            // noticed.
            EXPECT_EQ(Area()->masks[c].load(), expected) << "category " << c;
        }
        EXPECT_EQ(viewer.Stop().exitCode, 0);
    }
}

// Arguments that must be refused and a part of the message that has to explain why.
struct BadCommandLine {
    std::vector<std::string> arguments;
    const char* error;
};

TEST(ViewerOptionsTest, RefusesAWrongCommandLine) {
    // The numbers sit just outside what is allowed: category 100 follows the last valid one, 99,
    // and 0x1ffffffff needs 33 bits where a mask has 32. Other cases combine options that exclude
    // each other, such as --replay with a command.
    const BadCommandLine kCases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--category", "100=1"}, "category '100' is not a number in 0..99"},
        {{"--category", "3"}, "'3' is not N=MASK"},
        {{"--category", "3=0x1ffffffff"}, "'0x1ffffffff' is not a mask"},
        {{"--only", "3,x"}, "category 'x' is not a number in 0..99"},
        {{"--view-mask", "-1"}, "'-1' is not a mask"},
        {{"--json=yes"}, "option --json takes no value"},
        {{"--output"}, "option --output needs a value"},
        {{"--set", "3=1", "--json"}, "they take no viewer options and no command"},
        {{"--"}, "'--' must be followed by a command"},
        {{"--last", "0"}, "'0' is not a size"},
        {{"--buffer", "12Q"}, "'12Q' is not a size"},
        {{"--team", "-3"}, "'-3' is not an id"},
        {{"--name", "3"}, "'3' is not N=NAME"},
        {{"--name", "100=far"}, "category '100' is not a number in 0..99"},
        {{"--replay", "x.wrec", "--", "true"}, "--replay reads a recording; it runs no command"},
    };
    for (const BadCommandLine& test : kCases) {
        SCOPED_TRACE(testing::PrintToString(test.arguments));
        ProcessResult result = RunViewer(test.arguments);
        // A wrong command line has its own code, 2, unlike the 1 for a namespace without an area.
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Contains(result.errors, test.error)) << result.errors;
        EXPECT_TRUE(result.output.empty());
    }
    // The viewer has to refuse before it takes the port, so none of the cases may leave a port in
    // the area.
    EXPECT_EQ(Area()->port.load(), wisp::kNoPort);
}

TEST(ViewerControlTest, ShowsAndChangesTheMasksOfARunningViewer) {
    ListeningViewer viewer({"--no-color"});
    ASSERT_TRUE(viewer.Listening());
    // Earlier tests of this process ran traced programs, which count themselves in refCount.
    std::string head = "namespace: " + std::string(wisp_namespace()) +
                       "\nrefCount: " + std::to_string(Area()->refCount.load()) +
                       "\nport: " + std::to_string(viewer.Port()) + "\n";

    // A second viewer process that reads the area and ends. The first one goes on listening, and
    // its port appears in the output.
    ProcessResult status = RunViewer({"--status"});
    EXPECT_EQ(status.exitCode, 0);
    // Neighbouring categories with equal masks are joined into one range, so the 100 masks fit on
    // one line.
    EXPECT_SAME_TEXT(head + "masks:\n  0-99: 0xffffffff\n", status.output);

    // Three changes in one call, with both ways to write the option. All of them must take effect.
    EXPECT_EQ(RunViewer({"--set", "3=0x10", "--set", "40=0", "--set=41=0"}).exitCode, 0);
    EXPECT_EQ(Area()->masks[3].load(), 0x10u);
    status = RunViewer({"--status"});
    // Category 3 splits the range. Categories 40 and 41 are 0 and are left out, so the list jumps
    // from 39 to 42.
    EXPECT_SAME_TEXT(head +
                         "masks:\n"
                         "  0-2: 0xffffffff\n"
                         "  3: 0x00000010\n"
                         "  4-39: 0xffffffff\n"
                         "  42-99: 0xffffffff\n",
                     status.output);

    // The next trace call obeys the change: off, nothing arrives; on again, it does.
    EXPECT_EQ(RunViewer({"--off"}).exitCode, 0);
    // This call runs in the test process itself, which uses the same area as the viewer. It is the
    // library's check of the mask that has to hold the trace back.
    TraceSimple(3, 1, 1, "control.cpp", "Off", "while off");
    EXPECT_SAME_TEXT(head + "masks: all 0\n", RunViewer({"--status"}).output);
    // Mask 1 in category 3 is enough for the trace below, whose event is 1.
    EXPECT_EQ(RunViewer({"--set", "3=1"}).exitCode, 0);
    TraceSimple(3, 1, 2, "control.cpp", "On", "while on");

    ProcessResult result = viewer.Stop();
    EXPECT_FALSE(Contains(result.output, "while off")) << result.output;
    // Matching the method and the description as neighbouring lines shows that the whole block
    // arrived after the mask was opened again.
    EXPECT_TRUE(Contains(result.output, "  On\n  while on\n")) << result.output;
}

TEST(ViewerControlTest, StatusOfANamespaceWithoutArea) {
    // The name is derived from the test's own namespace, so test processes that run side by side
    // do not meet in it.
    std::string empty = std::string(wisp_namespace()) + "-empty";
    ProcessResult result = RunViewer({"--namespace", empty, "--status"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.errors, "namespace " + empty + " has no control area yet"))
        << result.errors;
    RemoveNamespace(empty);
}

TEST(ViewerControlTest, NamespaceOptionReachesTheCommand) {
    std::string other = std::string(wisp_namespace()) + "-other";
    // The probe gets no namespace on its command line. Its two traces can be counted only if the
    // viewer hands the chosen namespace on to the command.
    ProcessResult result =
        RunViewer({"--namespace", other, "--", wisp_test::TestProgram("trace_probe"), "simple", "2",
                   "1", "2"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.errors, "wisp-view: 2 traces received")) << result.errors;
    EXPECT_EQ(Area()->port.load(), wisp::kNoPort);  // this test's namespace saw nothing of it

    RemoveNamespace(other);
}

TEST(ViewerLossTest, ReportsASkippedSequenceNumber) {
    ListeningViewer viewer({"--no-color"});
    ASSERT_TRUE(viewer.Listening());
    // The numbers 3 and 4 are missing between 2 and 5, so 4 traces are received and 2 are lost.
    for (int32_t sequence : {1, 2, 5, 6}) {
        TraceFields wanted = kTraces[0];
        wanted.sequence = sequence;
        SendTrace(viewer.Port(), wanted, 777);
    }
    // Another team's numbers are its own.
    for (int32_t sequence : {10, 11}) {
        // Starts at 10. The first number seen of a team sets its starting point, so 1 to 9 do not
        // count as lost.
        TraceFields wanted = kTraces[0];
        wanted.sequence = sequence;
        SendTrace(viewer.Port(), wanted, 778);
    }
    ProcessResult result = viewer.Stop();
    EXPECT_EQ(result.exitCode, 0);
    // The newline in front requires the report to stand on its own line among the blocks.
    EXPECT_TRUE(Contains(result.output, "\nlost 2 traces from team 777\n")) << result.output;
    EXPECT_FALSE(Contains(result.output, "from team 778")) << result.output;
    EXPECT_TRUE(Contains(result.errors, "wisp-view: 6 traces received, 2 lost, 0 malformed\n"))
        << result.errors;
    EXPECT_TRUE(Contains(result.errors,
                         "  team 777: 4 received, 2 lost\n"
                         "  team 778: 2 received, 0 lost\n"))
        << result.errors;
}

// Messages that are not traces, each with the line the viewer reports for it.
struct MalformedCase {
    const char* name;
    std::string bytes;
    int32_t code;
    const char* reason;
};

// The order of the list matters to a caller: the JSON test picks entry 3, the 31-byte record. New
// cases belong at the end, and the count of 6 malformed messages in the summary has to follow.
std::vector<MalformedCase> MalformedCases() {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string noise(200, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    std::string valid = Flatten(TraceMessage(kTraces[0]));

    wisp::FingerPrint record = RecordOf(kTraces[0]);
    BMessage shortRecord;
    // One byte less than the 32 of a whole record. The other four fields are present, so the
    // record's size is the defect that gets reported.
    shortRecord.AddData("P", B_RAW_TYPE, &record, 31, true, 1);
    for (const char* name : {"F", "M", "D", "X"}) shortRecord.AddString(name, "");

    BMessage noFile = TraceMessage(kTraces[0]);
    noFile.RemoveName("F");
    BMessage numberAsMethod = TraceMessage(kTraces[0]);
    numberAsMethod.RemoveName("M");
    // Adds the field again under the same name but as a number, so the name is found and the type
    // is what is wrong.
    numberAsMethod.AddInt32("M", 5);

    return {
        {"random bytes", noise, wisp::kTraceMessageCode, "not a flattened message"},
        {"truncated", valid.substr(0, valid.size() / 2), wisp::kTraceMessageCode,
         "not a flattened message"},
        {"wrong code", valid, 'abcd', "message code 'abcd', not 'objt'"},
        {"31-byte record", Flatten(shortRecord), wisp::kTraceMessageCode,
         "field \"P\" holds 31 bytes, not 32"},
        {"no file", Flatten(noFile), wisp::kTraceMessageCode, "no field \"F\""},
        {"number as method", Flatten(numberAsMethod), wisp::kTraceMessageCode,
         "field \"M\" has the wrong type 'LONG'"},
    };
}

TEST(ViewerMalformedTest, CountsEachBadMessageAndDecodesTheNextGoodOne) {
    ListeningViewer viewer({"--no-color"});
    ASSERT_TRUE(viewer.Listening());
    std::vector<MalformedCase> cases = MalformedCases();
    std::string expected;
    for (const MalformedCase& test : cases) {
        Send(viewer.Port(), test.bytes, test.code);
        // The report quotes the size of the message as sent, so the expected line is built from
        // the same bytes.
        expected += "malformed message (" + std::to_string(test.bytes.size()) +
                    " bytes): " + test.reason + "\n";
    }
    // A good trace behind all the bad ones. It must come out as #1 with nothing lost, so a
    // malformed message may neither stop the viewer nor disturb the numbers of a team.
    SendTrace(viewer.Port(), kTraces[0]);
    ProcessResult result = viewer.Stop();

    EXPECT_EQ(result.exitCode, 0);
    // Signal 0 means that the viewer ended by itself and did not crash on one of the messages.
    EXPECT_EQ(result.signal, 0);
    expected +=
        "#1  22:13:20.123456  team 4242  thread 4243  category 3  event 1  demo.cpp:42\n"
        "  void Demo::Run(int)\n"
        "  starting 3 rounds\n";
    EXPECT_SAME_TEXT(expected, result.output);
    EXPECT_TRUE(Contains(result.errors, "wisp-view: 1 traces received, 0 lost, 6 malformed\n"))
        << result.errors;
}

TEST(ViewerMalformedTest, JsonReportsMalformedMessagesAsObjects) {
    ListeningViewer viewer({"--json"});
    ASSERT_TRUE(viewer.Listening());
    std::vector<MalformedCase> cases = MalformedCases();
    // Entry 3 is the record of 31 bytes. Its code is the right one, so the object must carry both
    // that code and the reason for the refusal.
    Send(viewer.Port(), cases[3].bytes, cases[3].code);
    ProcessResult result = viewer.Stop();
    std::vector<std::string> lines = LinesOf(result.output);
    // One object for the bad message and the summary.
    ASSERT_EQ(lines.size(), 2u) << result.output;
    JsonValue object;
    std::string error;
    ASSERT_TRUE(wisp_test::ParseJson(lines[0], &object, &error)) << error;
    EXPECT_EQ(object["kind"].text, "malformed");
    EXPECT_EQ(object["code"].Integer(), wisp::kTraceMessageCode);
    EXPECT_EQ(object["size"].Integer(), static_cast<long long>(cases[3].bytes.size()));
    EXPECT_EQ(object["reason"].text, cases[3].reason);
}

// The decoder on its own: the error kind and field of each defect.
TEST(TraceDecoderTest, NamesTheDefectOfEachMessage) {
    struct Case {
        const char* name;
        BMessage message;
        wisp_view::DecodeError error;
        const char* field;  // the field at fault; for a good message, the method it carries
    };
    // Builds a fresh message on each call and returns it, so removing a field for one case does
    // not affect the others.
    auto without = [](const char* field) {
        BMessage message = TraceMessage(kTraces[0]);
        message.RemoveName(field);
        return message;
    };
    // Removes the field and lets the given function add another one of the same name. The
    // replacement thus takes the place of the valid field instead of joining it as a second item.
    auto replaced = [&](const char* field, auto add) {
        BMessage message = without(field);
        add(message, field);
        return message;
    };
    wisp::FingerPrint record = RecordOf(kTraces[0]);
    std::vector<Case> cases;
    // For the two good messages the last value is the method text, which the loop below compares
    // with the decoded trace. Both orders of D and X are covered.
    cases.push_back(
        {"valid", TraceMessage(kTraces[0]), wisp_view::DecodeError::kNone, kTraces[0].method});
    cases.push_back({"entry order", TraceMessage(kTraces[1]), wisp_view::DecodeError::kNone,
                     kTraces[1].method});
    for (const char* field : {"P", "F", "M", "D", "X"}) {
        cases.push_back({"missing", without(field), wisp_view::DecodeError::kMissingField, field});
    }
    cases.push_back({"record as text",
                     replaced("P", [](BMessage& m, const char* f) { m.AddString(f, "P"); }),
                     wisp_view::DecodeError::kWrongFieldType, "P"});
    cases.push_back({"33-byte record",
                     replaced("P",
                              [](BMessage& m, const char* f) {
                                  // One byte more than a record. Together with the 31 bytes of the
                                  // viewer test this checks the size from both sides.
                                  char bytes[33] = {};
                                  m.AddData(f, B_RAW_TYPE, bytes, sizeof(bytes), true, 1);
                              }),
                     wisp_view::DecodeError::kBadRecordSize, "P"});
    cases.push_back({"two records",
                     replaced("P",
                              [&](BMessage& m, const char* f) {
                                  // Two complete records under one name. Each is valid by itself,
                                  // so the number of items is the defect.
                                  m.AddData(f, B_RAW_TYPE, &record, sizeof(record), true, 2);
                                  m.AddData(f, B_RAW_TYPE, &record, sizeof(record), true, 2);
                              }),
                     wisp_view::DecodeError::kWrongItemCount, "P"});
    // Three bytes with no zero at the end. Read as a C string, they would lead past the end of the
    // field.
    cases.push_back(
        {"unterminated text",
         replaced("D", [](BMessage& m,
                          const char* f) { m.AddData(f, B_STRING_TYPE, "abc", 3, false, 1); }),
         wisp_view::DecodeError::kUnterminatedText, "D"});
    // An item of length 0 has no room even for the closing zero, so it is refused like an
    // unterminated text. A valid empty text is one zero byte.
    cases.push_back(
        {"empty text item",
         replaced("X",
                  [](BMessage& m, const char* f) { m.AddData(f, B_STRING_TYPE, "", 0, false, 1); }),
         wisp_view::DecodeError::kUnterminatedText, "X"});

    // The nearest values outside 0..99 on both sides. The category sits in the record, so the
    // field at fault is P.
    for (int32_t category : {100, -1}) {
        TraceFields outside = kTraces[0];
        outside.category = category;
        cases.push_back({"category outside 0..99", TraceMessage(outside),
                         wisp_view::DecodeError::kBadCategory, "P"});
    }

    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string bytes = Flatten(test.message);
        wisp_view::Trace trace;
        wisp_view::DecodeResult result =
            wisp_view::DecodeTrace(wisp::kTraceMessageCode, bytes.data(), bytes.size(), &trace);
        EXPECT_EQ(result.error, test.error) << wisp_view::DescribeDecodeError(result);
        if (result.Ok()) {
            EXPECT_EQ(trace.method, test.field);
            EXPECT_EQ(trace.record.team, kTeam);
            EXPECT_EQ(trace.record.thread, kThread);
        } else {
            // Compares the characters, since the two pointers need not be equal for the same field
            // name.
            EXPECT_STREQ(result.field, test.field);
        }
    }
}

TEST(TraceDecoderTest, SurvivesEveryTruncationAndByteFlip) {
    // This trace has a description and details of several lines, so cuts and flips can hit a long
    // text as well as the structure around it.
    std::string valid = Flatten(TraceMessage(kTraces[3]));
    wisp_view::Trace trace;
    // Runs from an empty message to one that lacks its last byte. None of these may be accepted.
    for (size_t length = 0; length < valid.size(); length++) {
        EXPECT_FALSE(
            wisp_view::DecodeTrace(wisp::kTraceMessageCode, valid.data(), length, &trace).Ok())
            << length;
    }
    // Flipping bytes may still give a well-formed trace (inside a text); it must never crash,
    // and what the decoder reads in place is what a BMessage reads from the same bytes (a flip
    // in a name can make two fields share one, which the message refuses).
    std::mt19937 random(99);
    int accepted = 0;
    for (int round = 0; round < 4000; round++) {
        std::string bytes = valid;
        // Up to three single bits change in a round. The draws may hit the same bit twice, which
        // puts it back. The fixed seed makes a round number in a failure message repeatable.
        for (int flips = 0; flips < 3; flips++)
            bytes[random() % bytes.size()] ^= 1 << (random() % 8);
        if (!wisp_view::DecodeTrace(wisp::kTraceMessageCode, bytes.data(), bytes.size(), &trace)
                 .Ok()) {
            continue;
        }
        accepted++;
        BMessage message;
        // Whatever the decoder accepts, BMessage must accept too. If it did not, the decoder would
        // be the less strict of the two.
        ASSERT_EQ(message.Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK)
            << round;
        const std::pair<const char*, const std::string*> texts[] = {
            {wisp::kFileField, &trace.file},
            {wisp::kMethodField, &trace.method},
            {wisp::kDescriptionField, &trace.description},
            {wisp::kDetailsField, &trace.details},
        };
        for (const auto& [name, text] : texts) {
            const char* found = nullptr;
            ASSERT_EQ(message.FindString(name, &found), B_OK) << round << name;
            EXPECT_EQ(*text, found) << round << name;
        }
    }
    // If no round had been accepted, the comparison with BMessage would never have run.
    EXPECT_GT(accepted, 0);
    // The same trace object has been used in all the rounds. Decoding the intact message again
    // shows that nothing of them is left in it.
    EXPECT_TRUE(
        wisp_view::DecodeTrace(wisp::kTraceMessageCode, valid.data(), valid.size(), &trace).Ok());
    EXPECT_EQ(trace.details, kTraces[3].details);
}

TEST(TraceDecoderTest, RefusesTwoFieldsOfOneName) {
    // The file field renamed to the method's name: every field is well-formed, but a message
    // holds each name once.
    std::string bytes = Flatten(TraceMessage(kTraces[0]));
    // The four bytes in front of the name are part of the search, so a letter F elsewhere in the
    // message is not taken for it. The length 4 is given because a literal read as a C string
    // would end at its first zero byte.
    const std::string fileName = std::string("\x01\0\0\0", 4) + wisp::kFileField;
    size_t at = bytes.find(fileName);
    ASSERT_NE(at, std::string::npos);
    // Position at + 4 is the first character of the name, behind those four bytes. The size of the
    // message does not change, so the repeated name is its sole defect.
    bytes[at + 4] = wisp::kMethodField[0];
    wisp_view::Trace trace;
    EXPECT_EQ(
        wisp_view::DecodeTrace(wisp::kTraceMessageCode, bytes.data(), bytes.size(), &trace).error,
        wisp_view::DecodeError::kBadFlattening);
}

// The loss bookkeeping on its own: gaps, reordering, wrap-around and a team id that comes back.
// The numbers first..last, then the others given.
std::vector<int32_t> Numbers(int32_t first, int32_t last, std::vector<int32_t> then = {}) {
    // Numbers(1, 2, {5}) gives 1, 2, 5. last has to stay below INT32_MAX, because the loop steps
    // one past it before it ends.
    std::vector<int32_t> numbers;
    for (int32_t n = first; n <= last; n++) numbers.push_back(n);
    numbers.insert(numbers.end(), then.begin(), then.end());
    return numbers;
}

TEST(LossTrackerTest, CountsOnlyNumbersThatNeverCome) {
    struct Case {
        const char* name;
        std::vector<int32_t> sequences;
        uint64_t lost;
    };
    constexpr int32_t kWindow = static_cast<int32_t>(wisp_view::LossTracker::kReorderWindow);
    // "first seen late" misses 502 and nothing before 500. "gap across the wrap" misses INT32_MIN
    // and INT32_MIN + 1. "far ahead" misses 2 up to 1 + 3 windows, which is 3 windows. "team
    // restarts" loses 4..3999, that is 3996, and then 3 once more. In the last case 2..9 are
    // missing, which is 8, and the late 5 brings that to 7.
    const Case kCases[] = {
        {"in order", {1, 2, 3, 4}, 0},
        {"a gap", {1, 2, 5, 6}, 2},
        {"reordered", {1, 3, 2, 5, 4, 6}, 0},
        {"first seen late", {500, 501, 503}, 1},
        {"wraps", {INT32_MAX - 1, INT32_MAX, INT32_MIN, INT32_MIN + 1}, 0},
        {"gap across the wrap", {INT32_MAX, INT32_MIN + 2}, 2},
        {"far ahead", {1, 2 + kWindow * 3}, static_cast<uint64_t>(kWindow * 3)},
        {"duplicate", {1, 2, 2, 3}, 0},
        // The first process stops at 4001, short of 4..3999; the next one loses 3.
        {"team restarts", {1, 2, 3, 4000, 4001, 1, 2, 4}, 3996 + 1},
        // A thread preempted between drawing its number and writing: its trace comes after
        // the window has declared it lost, and is taken off the loss again.
        {"later than the window", Numbers(3, 3 + kWindow * 2, {2}), 0},
        {"early number later than the window", Numbers(1, 2, Numbers(4, 4 + kWindow * 2, {3})), 0},
        {"one of a run later than the window",
         Numbers(1, 1, Numbers(10, 10 + kWindow, {5, 11 + kWindow})), 7},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        wisp_view::LossTracker tracker;
        for (int32_t sequence : test.sequences) tracker.Receive(7, sequence, 0);
        // With a settle time of 0, any gap still open is declared lost now, so the totals below
        // are final.
        tracker.Settle(1, 0);
        EXPECT_EQ(tracker.TotalLost(), test.lost);
        wisp_view::TeamCounts counts = tracker.PerTeam()[7];
        // A duplicate counts as received too: 1, 2, 2, 3 gives 4 received and none lost.
        EXPECT_EQ(counts.received, test.sequences.size());
        EXPECT_EQ(counts.lost, test.lost);
    }
}

TEST(LossTrackerTest, HoldsAGapUntilItHasSettled) {
    wisp_view::LossTracker tracker;
    EXPECT_EQ(tracker.Receive(1, 1, 0), 0u);
    EXPECT_EQ(tracker.Receive(1, 3, 100), 0u);  // 2 may still come
    // The gap at 2 was opened at time 100. At 150 it is 50 old, less than the settle time of 200,
    // so nothing is reported yet.
    EXPECT_TRUE(tracker.Settle(150, 200).empty());
    EXPECT_EQ(tracker.Receive(1, 2, 160), 0u);  // it did
    // Opens the next gap, for number 4, at time 170.
    EXPECT_EQ(tracker.Receive(1, 5, 170), 0u);
    // The gap at 4 is now 400 - 170 = 230 old, beyond 200, and is reported. The one at 2 was
    // filled in time and must not appear.
    std::vector<wisp_view::LossReport> reports = tracker.Settle(400, 200);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].team, 1);
    EXPECT_EQ(reports[0].lost, 1u);
    EXPECT_EQ(tracker.LostPerTeam(), (std::map<int32_t, uint64_t>{{1, 1}}));
    // Later than its settle time: taken off the loss, so received + lost stays what was sent.
    EXPECT_EQ(tracker.Receive(1, 4, 500), 0u);
    EXPECT_EQ(tracker.TotalLost(), 0u);
    // A team whose loss is back at 0 leaves this map altogether and is not kept with a zero.
    EXPECT_EQ(tracker.LostPerTeam(), (std::map<int32_t, uint64_t>{}));
    // Five received: 1, 3, 2, 5 and the late 4.
    EXPECT_EQ(tracker.PerTeam(), (std::map<int32_t, wisp_view::TeamCounts>{{1, {5, 0}}}));
    EXPECT_EQ(tracker.Receive(1, 4, 600), 0u);  // a duplicate changes no loss
    EXPECT_EQ(tracker.TotalLost(), 0u);
}

// A team that is evicted to make room has its open gaps declared lost; the totals stay exact.
TEST(LossTrackerTest, EvictsTheLeastRecentTeamAndKeepsItsCounts) {
    wisp_view::LossTracker tracker;
    constexpr int32_t kTeams = static_cast<int32_t>(wisp_view::LossTracker::kMaxTeams);
    tracker.Receive(1, 1, 0);
    tracker.Receive(1, 4, 0);  // 2 and 3 may still come
    // Fills the tracker to exactly kMaxTeams teams, team 1 included.
    for (int32_t team = 2; team <= kTeams; team++) tracker.Receive(team, 1, 0);
    tracker.Receive(2, 2, 0);  // team 2 is now more recent than team 1
    // A full tracker has not evicted anyone yet. That takes one team more.
    EXPECT_TRUE(tracker.TakeEvictionLosses().empty());
    tracker.Receive(kTeams + 1, 1, 0);  // one team too many: team 1 goes
    std::vector<wisp_view::LossReport> losses = tracker.TakeEvictionLosses();
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].team, 1);
    EXPECT_EQ(losses[0].lost, 2u);
    // What team 1 had, 2 received and 2 lost, moves into the totals of the evicted teams, so it is
    // not forgotten along with the team.
    EXPECT_EQ(tracker.Evicted().teams, 1u);
    EXPECT_EQ(tracker.Evicted().counts.received, 2u);
    EXPECT_EQ(tracker.Evicted().counts.lost, 2u);
    EXPECT_EQ(tracker.TotalLost(), 2u);
    std::map<int32_t, wisp_view::TeamCounts> kept = tracker.PerTeam();
    // One team went and one came, so the number kept is still kMaxTeams.
    EXPECT_EQ(kept.size(), static_cast<size_t>(kTeams));
    // count() looks without inserting. A lookup with [] would create team 1 in the copy.
    EXPECT_EQ(kept.count(1), 0u);
    EXPECT_EQ(kept[2].received, 2u);
}

TEST(ElapsedTest, ReadsTheLibrarysElapsedTextsAndGivesThemAUnit) {
    struct Case {
        const char* text;
        bool valid;
        int64_t microseconds;
        const char* withUnit;
    };
    // Hours and minutes are added up: 1:02:05.000042 is 3600 + 120 + 5 = 3725 seconds and 42
    // microseconds. The unit follows the size: 250 stays in microseconds, 12345 becomes 12.345 ms,
    // and from seconds on there is no larger unit, so one minute is 60.000 s. The refused texts
    // lack the fraction, have too many parts or carry other characters.
    const Case kCases[] = {
        {".000250", true, 250, "250 \xc2\xb5s"},
        {".000000", true, 0, "0 \xc2\xb5s"},
        {"1.500000", true, 1500000, "1.500 s"},
        {".012345", true, 12345, "12.345 ms"},
        {"1:00.000000", true, 60000000, "60.000 s"},
        {"2:03.500000", true, 123500000, "123.500 s"},
        {"1:02:05.000042", true, 3725000042, "3725.000 s"},
        {"-1.-500000", true, -1500000, "-1.500 s"},  // a clock set back: each part signed
        {"", false, 0, nullptr},
        {"250", false, 0, nullptr},
        {"1:2:3:4.000000", false, 0, nullptr},
        {".000250 extra", false, 0, nullptr},
        {"a.000001", false, 0, nullptr},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.text);
        // A start value that no case expects, so a parser that returned true without writing the
        // result would be noticed.
        int64_t microseconds = -7;
        EXPECT_EQ(wisp_view::ParseElapsed(test.text, &microseconds), test.valid);
        // Refused texts have no expected value, and their withUnit is null, which must not reach
        // the string comparison below.
        if (!test.valid) continue;
        EXPECT_EQ(microseconds, test.microseconds);
        EXPECT_EQ(wisp_view::ElapsedWithUnit(microseconds), test.withUnit);
    }
}

}  // namespace
