// The bytes of every kind of trace on the port are exactly what BMessage::Flatten gives for the
// equivalent message: the record, then the four texts in the order of that kind.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/TraceReceiver.h"

namespace {

using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;

using Fields = std::vector<std::pair<std::string, std::string>>;  // name, text; after "P"

// Builds the reference with the public BMessage calls. The flattened bytes depend on the order in
// which fields are added, so "P" goes first and the texts follow in the order of the list.
BMessage EquivalentMessage(const wisp::FingerPrint& record, const Fields& fields) {
    BMessage message;
    message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    for (const auto& [name, text] : fields) message.AddString(name.c_str(), text.c_str());
    return message;
}

// The buffer takes its size from FlattenedSize. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
std::string Flat(const BMessage& message) {
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    return bytes;
}

// Where two byte strings part, for a readable failure.
std::string FirstDifference(const std::string& got, const std::string& expected) {
    // Ends at the shorter length when one string is the beginning of the other: "abc" and "abcd"
    // give byte 3, and the two sizes then tell the rest.
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) at++;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at byte " + std::to_string(at);
}

// The order shared by all kinds but the method entry, whose tests write out their list with "X"
// before "D".
Fields DetailsLast(std::string file, std::string method, std::string description,
                   std::string details) {
    return {{"F", std::move(file)},
            {"M", std::move(method)},
            {"D", std::move(description)},
            {"X", std::move(details)}};
}

// The text comes from the library's own GetStatusTDescription, so the test fixes the heading and
// the way the details are put together, not the wording for each status.
std::string StatusDetails(long status) {
    BString details("Inspecting a status_t:\n");
    GetStatusTDescription(details, status, 0, "status_t= ");
    return details.String();
}

// As with the status, Inspect_BMessage supplies the body, and the heading before it is written out
// here.
std::string MessageDetails(const BMessage* message) {
    BString details("Inspecting a BMessage:\n\n");
    Inspect_BMessage(details, message, 0, "", 1, 1);
    return details.String();
}

// Each case pairs a call with the texts its message must hold. Between them they cover formatted,
// plain, empty, null and cut texts and the details of inspected objects.
TEST(TraceWireTest, EveryKindIsTheFlattenedEquivalentMessage) {
    const std::string longText(1500, 'x');
    const std::string cut(1023, 'x');
    // Exactly at the limit, against the 1500 characters above it, so that a cut one character too
    // early shows up.
    const std::string longest(1023, 'y');
    const std::string bigDetails(20000, 'z');  // far more than one stack buffer or ring cell
    BMessage small('smal');
    small.AddInt32("count", 3);
    small.AddString("name", "small");

    // The functions run in the loop below and refer to the strings and the message above, which
    // therefore have to outlive it.
    struct Case {
        const char* name;
        std::function<void()> trace;
        Fields fields;
    } cases[] = {
        {"simple, formatted",
         [] { TraceSimple(1, 1, 10, "a.cpp", "A::B()", "value %d of %s", 7, "seven"); },
         DetailsLast("a.cpp", "A::B()", "value 7 of seven", "")},
        {"simple, a zero ends the text", [] { TraceSimple(1, 1, 17, "a.cpp", "m", "ab%cde", 0); },
         DetailsLast("a.cpp", "m", "ab", "")},
        {"simple, no conversion", [] { TraceSimple(1, 1, 11, "a.cpp", "A::B()", "plain"); },
         DetailsLast("a.cpp", "A::B()", "plain", "")},
        {"simple, NULL format and texts", [] { TraceSimple(1, 1, 12, nullptr, nullptr, nullptr); },
         DetailsLast("", "", "", "")},
        {"simple, empty texts", [] { TraceSimple(1, 1, 13, "", "", "%s", ""); },
         DetailsLast("", "", "", "")},
        {"simple, formatted text cut at 1023",
         [&] { TraceSimple(1, 1, 14, "a.cpp", "m", "%s", longText.c_str()); },
         DetailsLast("a.cpp", "m", cut, "")},
        {"simple, plain text cut at 1023",
         [&] { TraceSimple(1, 1, 15, "a.cpp", "m", longText.c_str()); },
         DetailsLast("a.cpp", "m", cut, "")},
        {"simple, 1023 characters are not cut",
         [&] { TraceSimple(1, 1, 16, "a.cpp", "m", longest.c_str()); },
         DetailsLast("a.cpp", "m", longest, "")},
        {"class", [] { TraceClass(1, 1, 20, "w.cpp", "MyWindow::FrameResized"); },
         DetailsLast("w.cpp", "MyWindow::FrameResized", "", "")},
        {"class, NULL texts", [] { TraceClass(1, 1, 21, nullptr, nullptr); },
         DetailsLast("", "", "", "")},
        {"object, status code",
         [] { TraceObject(1, 1, 30, "o.cpp", "m", static_cast<long>(B_NO_MEMORY), "status"); },
         DetailsLast("o.cpp", "m", "status", StatusDetails(B_NO_MEMORY))},
        {"object, message, NULL description",
         [&] { TraceObject(1, 1, 31, "o.cpp", "m", &small, nullptr); },
         DetailsLast("o.cpp", "m", "", MessageDetails(&small))},
        {"gathered, long details",
         [&] {
             // The zeroed record names category 0 and event 0, not the pair enabled for this test.
             // The trace is sent all the same, because GatherDataAndSend does not consult the
             // masks.
             wisp::FingerPrint record = {};
             BString details(bigDetails.c_str());
             GatherDataAndSend(&record, "g.cpp", "G", "big", details);
         },
         DetailsLast("g.cpp", "G", "big", bigDetails)},
    };
    for (const Case& c : cases) {
        TraceReceiver viewer;
        viewer.SetMask(1, 1);
        c.trace();
        ReceivedTrace trace;
        ASSERT_TRUE(viewer.Receive(&trace)) << c.name;
        EXPECT_EQ(trace.code, wisp::kTraceMessageCode) << c.name;
        // Time, thread and sequence number cannot be known beforehand, so the reference takes over
        // the record that arrived. What is compared is the layout and the texts; the record's
        // values have their own test.
        std::string expected = Flat(EquivalentMessage(trace.record, c.fields));
        // Compared as a bool because the bytes are binary: a failure then gives the sizes and the
        // first differing byte and not two long dumps.
        EXPECT_TRUE(trace.bytes == expected)
            << c.name << ": " << FirstDifference(trace.bytes, expected);
    }
}

// The method entry adds "X" before "D" and prints that message to standard output; the exit
// sends the elapsed time as "D" before "X" and prints nothing.
TEST(TraceWireTest, MethodEntryAndExitAreTheFlattenedEquivalentMessages) {
    TraceReceiver viewer;
    // With both bits set, the one scope below sends its entry and then its exit.
    viewer.SetMask(5, wisp::kMethodEntryEvent | wisp::kMethodExitEvent);
    testing::internal::CaptureStdout();
    { TraceMethod scope(5, 40, "s.cpp", "Demo::Run()", "rounds=%d", 3); }
    std::string printed = testing::internal::GetCapturedStdout();

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    BMessage entry = EquivalentMessage(
        traces[0].record, {{"F", "s.cpp"}, {"M", "Demo::Run()"}, {"X", ""}, {"D", "rounds=3"}});
    EXPECT_TRUE(traces[0].bytes == Flat(entry)) << FirstDifference(traces[0].bytes, Flat(entry));

    char elapsed[32];
    // The exit's text is derived from the two record times, so it can be rebuilt to the
    // microsecond without any tolerance.
    wisp::FormatElapsed(elapsed, traces[1].record.time - traces[0].record.time);
    BMessage exit =
        EquivalentMessage(traces[1].record, DetailsLast("s.cpp", "Demo::Run()", elapsed, ""));
    EXPECT_TRUE(traces[1].bytes == Flat(exit)) << FirstDifference(traces[1].bytes, Flat(exit));

    // A second capture, begun after the first has ended, takes the reference dump. The first
    // covered the whole scope, so equality with the entry's dump alone also shows that the exit
    // printed nothing.
    testing::internal::CaptureStdout();
    entry.PrintToStream();
    EXPECT_EQ(printed, testing::internal::GetCapturedStdout());
}

}  // namespace

// The entry's print is the dump of the message it stands for, whatever its texts hold.
TEST(TraceWireTest, MethodEntryPrintsTheDumpOfItsMessage) {
    // More than the 1023 characters a description may hold. The method text below has no such cut
    // and must appear in full in both the message and the dump.
    const std::string longText(1500, 'x');
    const std::string longMethod(6000, 'm');  // longer than the dump's buffer
    struct Case {
        const char* name;
        std::function<void()> trace;
        std::string file, method, description;
    } cases[] = {
        {"formatted", [] { TraceMethod scope(5, 41, "s.cpp", "S::Run()", "n=%d %s", -3, "x"); },
         "s.cpp", "S::Run()", "n=-3 x"},
        {"NULL format and texts", [] { TraceMethod scope(5, 42, nullptr, nullptr, nullptr); }, "",
         "", ""},
        {"empty description", [] { TraceMethod scope(5, 43, "s.cpp", "S", "%s", ""); }, "s.cpp",
         "S", ""},
        {"a zero ends the text", [] { TraceMethod scope(5, 44, "s.cpp", "S", "ab%cde", 0); },
         "s.cpp", "S", "ab"},
        {"long texts, description cut at 1023",
         [&] { TraceMethod scope(5, 45, "s.cpp", longMethod.c_str(), "%s", longText.c_str()); },
         "s.cpp", longMethod, longText.substr(0, 1023)},
    };
    for (const Case& c : cases) {
        TraceReceiver viewer;
        // Only the entry is enabled, so each case leaves one trace to read and one dump to
        // compare.
        viewer.SetMask(5, wisp::kMethodEntryEvent);
        testing::internal::CaptureStdout();
        c.trace();
        // The capture must end here, before the reference is printed, or the two dumps would run
        // into one.
        const std::string printed = testing::internal::GetCapturedStdout();
        ReceivedTrace trace;
        // The trace is read for its record, which the reference message needs in order to print
        // the same "P" field.
        ASSERT_TRUE(viewer.Receive(&trace)) << c.name;
        BMessage entry = EquivalentMessage(
            trace.record, {{"F", c.file}, {"M", c.method}, {"X", ""}, {"D", c.description}});
        testing::internal::CaptureStdout();
        entry.PrintToStream();
        const std::string expected = testing::internal::GetCapturedStdout();
        // The texts can be thousands of characters long, so a failure shows where they part and
        // just the first 400 characters of the print.
        EXPECT_TRUE(printed == expected)
            << c.name << ": " << FirstDifference(printed, expected) << "\n"
            << printed.substr(0, 400);
    }
}
