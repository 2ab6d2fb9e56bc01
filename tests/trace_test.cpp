// The trace path end to end: this test is the viewer, the library sends through a real port.
#include <Wisp.h>
#include <WispNamespace.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/Process.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;

// The two orders in which a trace message holds its fields, the record "P" first in both. The
// method entry puts the empty details "X" before the description "D". Simple, class and gathered
// traces and the method exit put "X" last. The tests compare these lists whole, so a field that is
// missing, added or moved fails them.
const std::vector<std::string> kDescriptionLast = {"P", "F", "M", "X", "D"};
const std::vector<std::string> kDetailsLast = {"P", "F", "M", "D", "X"};

// Every field of a trace message is one item of the right type.
void ExpectWellFormed(const ReceivedTrace& trace) {
    EXPECT_EQ(trace.code, wisp::kTraceMessageCode);
    EXPECT_EQ(trace.message.what, 0u);
    for (const std::string& name : trace.fieldNames) {
        type_code type = 0;
        int32 count = 0;
        // ASSERT in a helper returns only from the helper: the calling test records the failure
        // and goes on.
        ASSERT_EQ(trace.message.GetInfo(name.c_str(), &type, &count), B_OK);
        EXPECT_EQ(type, name == "P" ? static_cast<type_code>(B_RAW_TYPE)
                                    : static_cast<type_code>(B_STRING_TYPE))
            << name;
        // A second item added under the same name would raise this count while the message still
        // reads well.
        EXPECT_EQ(count, 1) << name;
    }
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(trace.message.FindData("P", B_RAW_TYPE, &data, &size), B_OK);
    // Eight 32-bit words, which the first test below reads one by one at offsets 0 to 28.
    EXPECT_EQ(size, 32);
}

// Sends two traces, so that the second one's sequence number can be checked against a known
// neighbour; the counter belongs to the process, and its absolute value depends on the tests that
// ran before.
TEST(TraceSimpleTest, SendsRecordAndTextsInOrder) {
    TraceReceiver viewer;
    viewer.SetMask(3, 1);
    TraceSimple(3, 1, 41, "file.cpp", "Class::Method", "the one before");
    // Two clock readings bracket the send, so the time in the record can be checked without
    // knowing it exactly.
    bigtime_t before = real_time_clock_usecs();
    TraceSimple(3, 1, 42, "file.cpp", "Class::Method", "value %d of %s", 7, "seven");
    bigtime_t after = real_time_clock_usecs();

    ReceivedTrace previous, trace;
    ASSERT_TRUE(viewer.Receive(&previous));
    ASSERT_TRUE(viewer.Receive(&trace));
    ExpectWellFormed(trace);
    EXPECT_EQ(trace.fieldNames, kDetailsLast);
    EXPECT_EQ(trace.file, "file.cpp");
    EXPECT_EQ(trace.method, "Class::Method");
    EXPECT_EQ(trace.description, "value 7 of seven");
    EXPECT_EQ(trace.details, "");

    // The record, field by field at its offsets.
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(trace.message.FindData("P", B_RAW_TYPE, &data, &size), B_OK);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Reads through memcpy because the item's data need not be aligned for a 32-bit load.
    auto word = [&](size_t offset) {
        uint32_t value;
        memcpy(&value, bytes + offset, 4);
        return value;
    };
    EXPECT_EQ(word(0), 3u);
    EXPECT_EQ(word(4), 1u);
    // The thread word has to match both find_thread and gettid, which ties the library's thread
    // ids to those of the kernel.
    EXPECT_EQ(static_cast<int32>(word(8)), find_thread(nullptr));
    EXPECT_EQ(static_cast<int32>(word(8)), static_cast<int32>(gettid()));
    EXPECT_EQ(static_cast<int32>(word(12)), static_cast<int32>(getpid()));
    // The time is stored low half first. Both halves are unsigned before they are widened, so a
    // set top bit in the low half does not spread into the high one.
    int64_t time = static_cast<int64_t>(word(16)) | static_cast<int64_t>(word(20)) << 32;
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
    EXPECT_EQ(word(24), 42u);
    // The record ends with the sequence number, one more than that of the trace sent just before.
    EXPECT_EQ(word(28), static_cast<uint32_t>(previous.record.sequence) + 1);
}

// A trace goes out when its event bits share at least one bit with the mask of its category. With
// mask 1, event 2 gives 2 & 1 = 0 and is skipped, while event 3 gives 3 & 1 = 1 and is sent.
TEST(TraceSimpleTest, OnlyWantedTracesAreSentAndDrawNumbers) {
    TraceReceiver viewer;
    viewer.SetMask(3, 1);
    TraceSimple(3, 2, 1, "f", "m", "unwanted event");
    TraceSimple(4, 1, 1, "f", "m", "unwanted category");
    TraceSimple(3, 1, 1, "f", "m", "first");
    TraceSimple(3, 3, 1, "f", "m", "second");  // any common bit is enough
    // The mask still wants this event; only the missing port stops the trace, and it must do so
    // before a sequence number is drawn.
    viewer.Block()->port.store(wisp::kNoPort);
    TraceSimple(3, 1, 1, "f", "m", "nobody listens");
    viewer.Block()->port.store(viewer.Port());
    TraceSimple(3, 1, 1, "f", "m", "third");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 3u);
    // Consecutive: the unwanted traces drew no number (earlier tests of this process drew some).
    const char* descriptions[] = {"first", "second", "third"};
    for (size_t i = 0; i < traces.size(); i++) {
        EXPECT_EQ(traces[i].description, descriptions[i]);
        EXPECT_EQ(traces[i].record.sequence, traces[0].record.sequence + static_cast<int32>(i));
    }
}

// Covers the text limits of TraceSimple and, in the last trace, GatherDataAndSend called directly
// with a record of the caller's own.
TEST(TraceSimpleTest, DescriptionIsCutAt1023AndNullTextsAreEmpty) {
    TraceReceiver viewer;
    viewer.SetMask(0, ~0u);
    std::string longText(1500, 'x');
    TraceSimple(0, 1, 1, "f", "m", "%s", longText.c_str());
    // A null format stands for an empty description, and null file and method texts arrive as
    // empty strings; the fields are present all the same.
    TraceSimple(0, 1, 1, "f", "m", nullptr);
    TraceSimple(0, 1, 1, nullptr, nullptr, "%s", "null file and method");
    BString details("details");
    // The zeroed record has event 0, which shares no bit with any mask, yet its trace is expected
    // to arrive: GatherDataAndSend leaves the decision whether to send to its caller.
    wisp::FingerPrint record = {};
    GatherDataAndSend(&record, "f", "m", nullptr, details);

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 4u);
    // 1500 characters go in and 1023 come out, which with the ending zero fill 1024 bytes.
    EXPECT_EQ(traces[0].description, std::string(1023, 'x'));
    EXPECT_EQ(traces[1].description, "");
    EXPECT_EQ(traces[2].file, "");
    EXPECT_EQ(traces[2].method, "");
    EXPECT_EQ(traces[3].fieldNames, kDetailsLast);
    EXPECT_EQ(traces[3].description, "");
    EXPECT_EQ(traces[3].details, "details");
}

// What snprintf gives for the format and arguments, as a description holds it: up to the first
// zero, at most 1023 characters.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
    // The size gives snprintf room for 1023 characters and the zero. The conversion to a string on
    // return stops at the first zero, so "ab%cde" with 0 gives "ab", as the description must.
    char buffer[1024];
    snprintf(buffer, sizeof(buffer), format, args...);
    return buffer;
}

// The description is what printf gives, for the conversions the library formats itself and for
// those it leaves to vsnprintf, at the edges of each type and of the 1023-character cut.
TEST(TraceSimpleTest, DescriptionsAreWhatPrintfGives) {
    // Leaves three characters before the cut: a following 123456 is cut to "123", while "xyz" just
    // fits.
    const std::string long1020(1020, 'a');
    // A typed pointer, so that the variadic calls receive a const char* for %s. The expected text
    // is whatever snprintf of this platform prints for null.
    const char* nullText = nullptr;
// Uses one argument list three times: as text to name the case in a failure, as a trace to send
// later, and as the expected string from Printed. The two calls therefore cannot drift apart when
// a case is edited.
#define WISP_DESCRIPTION_CASE(...)                                                               \
    {                                                                                            \
#__VA_ARGS__, [&] { TraceSimple(0, 1, 1, "f", "m", __VA_ARGS__); }, Printed(__VA_ARGS__) \
    }
    // The expected string is computed while the array is built, but the trace waits in its
    // function until the loop has set up a viewer for it.
    struct Case {
        const char* call;
        std::function<void()> trace;
        std::string expected;
    } cases[] = {
        WISP_DESCRIPTION_CASE("%d %i %d", 0, -1, 42),
        WISP_DESCRIPTION_CASE("%d|%d", INT_MIN, INT_MAX),
        WISP_DESCRIPTION_CASE("%u %x %X", 4294967295u, 0xdeadbeefu, 0xdeadbeefu),
        WISP_DESCRIPTION_CASE("%ld %lu %lx", LONG_MIN, ULONG_MAX, ULONG_MAX),
        WISP_DESCRIPTION_CASE("%lld %llu %llX", LLONG_MIN, ULLONG_MAX, 0x1234abcdULL),
        WISP_DESCRIPTION_CASE("%zd %zu %zx", static_cast<ssize_t>(-5), SIZE_MAX, size_t{255}),
        WISP_DESCRIPTION_CASE("%s and %s", "text", ""),
        WISP_DESCRIPTION_CASE("%s", nullText),
        WISP_DESCRIPTION_CASE("100%% %s%%", "sure"),
        WISP_DESCRIPTION_CASE("%s%d", long1020.c_str(), 123456),  // cut inside the number
        WISP_DESCRIPTION_CASE("%s%s", long1020.c_str(), "xyz"),   // exactly 1023
        WISP_DESCRIPTION_CASE("%5d|%-4s|%05.1f|%c|%hhd", 42, "ab", 3.14159, 'z', 300),
        WISP_DESCRIPTION_CASE("%#x %+d %.3s %p", 255u, 7, "abcdef", nullptr),
        WISP_DESCRIPTION_CASE("ab%cde", 0),  // a zero ends the text
        WISP_DESCRIPTION_CASE("%lc|%ls|%g", L'x', L"wide", 1e100),
        // More spans and conversions than the library keeps apart: joined into one text, also
        // where the join meets the cut.
        WISP_DESCRIPTION_CASE("%d,%u,%x,%s,%d,%u,%x,%s,%d,%u,%x,%s", -1, 2u, 3u, "four", -5, 6u, 7u,
                              "eight", -9, 10u, 11u, "twelve"),
        WISP_DESCRIPTION_CASE("%d %d %d %d %d %d %d %d %d%s|%d", 1, 2, 3, 4, 5, 6, 7, 8, 9,
                              long1020.c_str(), 10),
    };
#undef WISP_DESCRIPTION_CASE
    for (const Case& c : cases) {
        // A new viewer for each case, so a trace left over from one case cannot be taken for the
        // answer to the next.
        TraceReceiver viewer;
        viewer.SetMask(0, 1);
        c.trace();
        ReceivedTrace trace;
        ASSERT_TRUE(viewer.Receive(&trace)) << c.call;
        EXPECT_EQ(trace.description, c.expected) << c.call;
        EXPECT_LE(trace.description.size(), 1023u) << c.call;
    }
}

// A class trace carries no text of its own, yet "D" and "X" are still sent, empty, so that the
// message has the same fields as a simple one.
TEST(TraceClassTest, SendsEmptyDescriptionAndDetails) {
    TraceReceiver viewer;
    viewer.SetMask(9, 4);
    TraceClass(9, 4, 11, "window.cpp", "MyWindow::FrameResized");
    // The method text is passed on as given and is not split at "::", so one without colons
    // arrives whole.
    TraceClass(9, 4, 12, "window.cpp", "no colon in this method text");
    // Event 8 has no bit in common with mask 4, so two of the three calls arrive.
    TraceClass(9, 8, 13, "window.cpp", "unwanted");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    ExpectWellFormed(traces[0]);
    EXPECT_EQ(traces[0].fieldNames, kDetailsLast);
    EXPECT_EQ(traces[0].file, "window.cpp");
    EXPECT_EQ(traces[0].method, "MyWindow::FrameResized");
    EXPECT_EQ(traces[0].description, "");
    EXPECT_EQ(traces[0].details, "");
    EXPECT_EQ(traces[0].record.line, 11u);
    EXPECT_EQ(traces[1].method, "no colon in this method text");
}

// The text grows with the value: a fraction alone below one second, then seconds, minutes and
// hours as they are needed. For 3725000042 microseconds, 3725 seconds are 1 hour, 2 minutes and 5
// seconds, and 42 remain: "1:02:05.000042". A negative time carries the sign in each nonzero part,
// as -1500000 is -1 second and -500000 microseconds: "-1.-500000".
TEST(TraceMethodTest, ElapsedTexts) {
    struct Case {
        int64_t micros;
        const char* text;
    } cases[] = {
        {0, ".000000"},
        {42, ".000042"},
        {250, ".000250"},
        {1500000, "1.500000"},
        {59999999, "59.999999"},
        {60000000, "1:00.000000"},
        {123500000, "2:03.500000"},
        {3725000042LL, "1:02:05.000042"},
        {-1500000, "-1.-500000"},
        {-42, ".-00042"},
        {-3725000042LL, "-1:-2:-5.-00042"},
        {INT64_C(7730941132799999999), "2147483647:59:59.999999"},
    };
    for (const Case& c : cases) {
        char text[32];
        wisp::FormatElapsed(text, c.micros);
        EXPECT_STREQ(text, c.text) << c.micros;
        // With hours that fit 32 bits the longest text has 11 characters of hours, 3 each of
        // minutes and seconds, 7 of fraction and 3 separators, 27 in all, so the 32-byte buffer
        // holds it with its zero.
        EXPECT_LE(strlen(text), 27u);
    }
}

// Bit 64 asks for the entry and bit 128 for the exit, each on its own: mask 192 gives both traces,
// and mask 1 gives neither.
TEST(TraceMethodTest, EntryAndExitFollowTheirOwnBits) {
    struct Case {
        uint32 mask;
        bool entry;
        bool exit;
    } cases[] = {{64, true, false}, {128, false, true}, {192, true, true}, {1, false, false}};
    for (const Case& c : cases) {
        TraceReceiver viewer;
        viewer.SetMask(5, c.mask);
        // The entry also prints to standard output. The capture has to surround the whole scope,
        // since the exit trace is sent when the object is destroyed at the closing brace.
        testing::internal::CaptureStdout();
        {
            TraceMethod scope(5, 77, "scope.cpp", "Demo::Run", "entering %s", "Run");
            // Gives the exit a measurable time, still far below one second, so its text has
            // nothing before the point.
            usleep(2000);
        }
        std::string printed = testing::internal::GetCapturedStdout();
        std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
        ASSERT_EQ(traces.size(), (c.entry ? 1u : 0u) + (c.exit ? 1u : 0u)) << c.mask;
        // The entry, if wanted, comes first: the exit is at index 1 for mask 192 and at index 0
        // for mask 128.
        size_t next = 0;
        if (c.entry) {
            const ReceivedTrace& entry = traces[next++];
            ExpectWellFormed(entry);
            EXPECT_EQ(entry.fieldNames, kDescriptionLast);
            EXPECT_EQ(entry.record.event, 64u);
            EXPECT_EQ(entry.record.line, 77u);
            EXPECT_EQ(entry.description, "entering Run");
            EXPECT_EQ(entry.details, "");
            EXPECT_NE(printed.find("entering Run"), std::string::npos) << printed;
        } else {
            // Printing follows the entry bit alone; a scope that only reports its exit stays
            // silent.
            EXPECT_EQ(printed, "");
        }
        if (c.exit) {
            const ReceivedTrace& exit = traces[next++];
            ExpectWellFormed(exit);
            EXPECT_EQ(exit.fieldNames, kDetailsLast);
            EXPECT_EQ(exit.record.event, 128u);
            EXPECT_EQ(exit.file, "scope.cpp");
            EXPECT_EQ(exit.method, "Demo::Run");
            EXPECT_EQ(exit.details, "");
            // The elapsed text must equal the difference of the two record times exactly. With the
            // exit alone there is no entry time to compare with, and only the leading point is
            // checked.
            if (c.entry) {
                char expected[32];
                wisp::FormatElapsed(expected, exit.record.time - traces[0].record.time);
                EXPECT_EQ(exit.description, expected);
            }
            EXPECT_EQ(exit.description.front(), '.');  // a couple of milliseconds
        }
    }
}

// The entry's arguments reach its description whole: the integers beyond the registers come
// from the stack, the floating-point ones from the vector registers. A viewer that has left
// (no port) gets no entry even where its mask still wants it.
TEST(TraceMethodTest, EntryDescriptionTakesEveryKindOfArgument) {
    TraceReceiver viewer;
    // Only the entry bit, so the first scope yields a single trace and no exit.
    viewer.SetMask(7, 64);
    testing::internal::CaptureStdout();
    { TraceMethod scope(7, 1, "f", "m", "%d %s %.2f %ld %g %c", -3, "two", 1.5, 4L, 2.5e-3, 'x'); }
    viewer.Block()->port.store(wisp::kNoPort);
    { TraceMethod scope(7, 1, "f", "m", "nobody listens"); }
    viewer.Block()->port.store(viewer.Port());
    // Ends the capture and discards the text; what the entry prints is checked elsewhere.
    testing::internal::GetCapturedStdout();
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].description, "-3 two 1.50 4 0.0025 x");
}

// The macros must test the mask before they evaluate their arguments, so that a disabled trace
// costs no call made in its argument list. The counter makes each evaluation visible.
TEST(TraceMethodTest, MacrosSupplyTheSourceAndSkipArgumentsWhenOff) {
    TraceReceiver viewer;
    int evaluated = 0;
    auto count = [&] { return ++evaluated; };
    WISP_TRACE(6, 1, "%d", count());
    WISP_TRACE_CLASS(6, 1);
    { WISP_TRACE_METHOD(6, "%d", count()); }
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(viewer.ReceiveAll(50000).empty());

    viewer.SetMask(6, ~0u);
    testing::internal::CaptureStdout();
    // From here on, WISP_TRACE makes the counter 1 and the method entry makes it 2. The four
    // traces arrive as simple, class, entry and exit, in that order.
    WISP_TRACE(6, 1, "%d", count());
    WISP_TRACE_CLASS(6, 1);
    { WISP_TRACE_METHOD(6, "%d", count()); }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(evaluated, 2);
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].description, "1");
    EXPECT_NE(traces[0].file.find("trace_test.cpp"), std::string::npos);
    // The body of a TEST is a member function called TestBody, so this shows that the macro takes
    // the method text from the function around it.
    EXPECT_NE(traces[0].method.find("TestBody"), std::string::npos);
    EXPECT_GT(traces[0].record.line, 0u);
    EXPECT_EQ(traces[2].description, "2");
    EXPECT_EQ(traces[3].record.event, 128u);
}

// CAM.area is the id under which this process has mapped the control area; asking the system about
// it checks the name and size of the real area and not just the library's constant.
TEST(TraceAreaTest, TheLibraryMapsTheAreaByItsExportedName) {
    EXPECT_STREQ(g_AreaName, "Wisp Data Exchange");
    area_info info;
    ASSERT_EQ(get_area_info(CAM.area, &info), B_OK);
    EXPECT_STREQ(info.name, "Wisp Data Exchange");
    EXPECT_EQ(info.size, 4096u);
}

// Valid categories run from 0 to 99. With all masks set, only the range check can keep the others
// off, and it must hold for negative values as well as for those past the end.
TEST(TraceEnablementTest, CategoriesOutsideTheMasksAreNeverEnabled) {
    TraceReceiver viewer;
    viewer.SetAllMasks(~0u);
    for (WispCategory category : {-1, 100, 101, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(WispIsEnabled(category, ~0u)) << category;
        TraceSimple(category, ~0u, 1, "f", "m", "out of range");
        TraceClass(category, ~0u, 1, "f", "m");
        // Destroyed at the end of each round, so the exit path is tried with the bad category as
        // well as the entry.
        TraceMethod scope(category, 1, "f", "m", "out of range");
    }
    EXPECT_TRUE(WispIsEnabled(99, 1));
    EXPECT_TRUE(viewer.ReceiveAll(50000).empty());
}

// The sequence counter is shared by the threads of the process and must give each trace a number
// of its own, without gaps.
TEST(TraceConcurrencyTest, ThreadsGetDistinctConsecutiveNumbers) {
    TraceReceiver viewer;
    viewer.SetMask(1, 1);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([] {
            for (int i = 0; i < kPerThread; i++) TraceSimple(1, 1, 1, "f", "m", "%d", i);
        });
    }
    // Nothing is read until all the threads are done, so the port has to hold the full 1000
    // traces.
    for (auto& thread : threads) thread.join();
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), static_cast<size_t>(kThreads * kPerThread));
    std::vector<int32> numbers;
    std::vector<int32> threadIds;
    for (const ReceivedTrace& trace : traces) {
        numbers.push_back(trace.record.sequence);
        threadIds.push_back(trace.record.thread);
    }
    // Traces of different threads may arrive in another order than their numbers were drawn. Once
    // sorted, each number must be the first plus its index, which rules out both duplicates and
    // gaps.
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); i++) {
        EXPECT_EQ(numbers[i], numbers[0] + static_cast<int32>(i));
    }
    // std::unique removes only neighbouring duplicates, hence the sort; what remains is one id per
    // thread.
    std::sort(threadIds.begin(), threadIds.end());
    EXPECT_EQ(std::unique(threadIds.begin(), threadIds.end()) - threadIds.begin(), kThreads);
}

TEST(TracePortTest, BurstWhileTheReaderIsBusyIsKept) {
    TraceReceiver viewer;
    viewer.SetMask(2, 1);
    // The first read comes after the last send, so the port itself must store the burst and keep
    // its order.
    for (int i = 0; i < 1000; i++) TraceSimple(2, 1, 1, "burst.cpp", "Burst", "trace %d", i);
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 1000u);
    for (int i = 0; i < 1000; i++)
        EXPECT_EQ(traces[i].record.sequence, traces[0].record.sequence + i);
}

// When the port is full a send must give up at once. Nobody reads during the loop, so a send that
// waited for room would hang the test here.
TEST(TracePortTest, FullPortLosesTracesWithoutBlockingOrSignals) {
    signal(SIGPIPE, SIG_DFL);  // a SIGPIPE would end the test
    TraceReceiver viewer;
    viewer.SetMask(2, 1);
    constexpr int kSent = 200000;  // far more than the port holds
    for (int i = 0; i < kSent; i++) TraceSimple(2, 1, 1, "full.cpp", "Full", "trace %d", i);
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    EXPECT_GT(traces.size(), 0u);
    // Fewer than were sent shows that the port did fill up; otherwise the test would have proved
    // nothing about a full one.
    EXPECT_LT(traces.size(), static_cast<size_t>(kSent));

    // The port still works once drained.
    TraceSimple(2, 1, 1, "full.cpp", "Full", "after");
    ReceivedTrace after;
    ASSERT_TRUE(viewer.Receive(&after));
    EXPECT_EQ(after.description, "after");
}

TEST(TracePortTest, PortIdThatNamesNoPortLosesTracesSilently) {
    // As in the test above, the default action makes a SIGPIPE raised by a failed send end the
    // process.
    signal(SIGPIPE, SIG_DFL);
    TraceReceiver viewer;
    viewer.SetMask(2, 1);
    TraceSimple(2, 1, 1, "f", "m", "before");
    // Unlike kNoPort, this value looks like a real port id, so the library goes on to try the send
    // and fails there.
    viewer.Block()->port.store(0x7FFFFFF0);
    for (int i = 0; i < 1000; i++) TraceSimple(2, 1, 1, "f", "m", "lost %d", i);
    viewer.Block()->port.store(viewer.Port());
    TraceSimple(2, 1, 1, "f", "m", "found");
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    // 1000 lost traces and the step to "found" itself make 1001. A number is drawn before the
    // send, whereas with kNoPort none is drawn.
    EXPECT_EQ(traces[1].description, "found");
    // The lost traces did draw their numbers.
    EXPECT_EQ(traces[1].record.sequence, traces[0].record.sequence + 1001);
}

TEST(TraceProcessTest, SecondProcessSharesTheAreaAndRaisesRefCount) {
    TraceReceiver viewer;
    // 1 from the area's creation by this process, more for every probe an earlier test ran.
    int32 before = viewer.Block()->refCount.load();
    EXPECT_GE(before, 1);
    viewer.SetMask(8, 2);
    // The arguments ask the probe for 3 traces of category 8 with event 2, the pair the mask above
    // enables.
    wisp_test::ProcessResult probe =
        wisp_test::RunProgram({wisp_test::TestProgram("trace_probe"), "simple", "8", "2", "3"});
    EXPECT_EQ(probe.exitCode, 0);
    EXPECT_EQ(probe.output, "enabled=1 refCount=" + std::to_string(before + 1) + "\n");
    EXPECT_EQ(viewer.Block()->refCount.load(), before + 1);  // never decreased on unload

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_NE(traces[i].record.team, static_cast<int32>(getpid()));
        // The counter is private to a process, so the probe starts at 1 whatever this process has
        // sent.
        EXPECT_EQ(traces[i].record.sequence, i + 1);  // the probe's own counter
        EXPECT_EQ(traces[i].description, std::to_string(i));
    }
}

// Thread and team ids are cached, and fork copies the cache into the child. The child's trace must
// nevertheless carry the child's own ids.
TEST(TraceProcessTest, ForkedChildTracesWithItsOwnIds) {
    TraceReceiver viewer;
    viewer.SetMask(1, 1);
    TraceSimple(1, 1, 1, "f", "m", "parent");  // caches the parent's ids in this thread
    pid_t child = fork();
    if (child == 0) {
        TraceSimple(1, 1, 1, "f", "m", "child");
        // Leaves without running the exit handlers and the rest of the tests, which the child has
        // copied from its parent.
        _exit(0);
    }
    int status = 0;
    // Once the child has ended, its trace is already in the port and can be read after the
    // parent's.
    waitpid(child, &status, 0);
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].record.team, static_cast<int32>(getpid()));
    EXPECT_EQ(traces[1].description, "child");
    EXPECT_EQ(traces[1].record.team, static_cast<int32>(child));
    // The only thread of a forked process has the process id as its thread id.
    EXPECT_EQ(traces[1].record.thread, static_cast<int32>(child));
}

TEST(TraceProcessTest, TracesDuringAndAfterTeardownAreSilent) {
    TraceReceiver viewer;
    viewer.SetMask(1, 1);
    // The first mode ends the process while traces are still being made, the second traces once
    // the library has been torn down. Both must end normally, with no signal and exit code 0.
    for (const char* mode : {"exit-while-tracing", "trace-after-teardown"}) {
        wisp_test::ProcessResult probe =
            wisp_test::RunProgram({wisp_test::TestProgram("trace_probe"), mode});
        EXPECT_EQ(probe.signal, 0) << mode;
        EXPECT_EQ(probe.exitCode, 0) << mode;
    }
    // How many traces get out during the exit is left open; only the one made after teardown must
    // not arrive.
    for (const ReceivedTrace& trace : viewer.ReceiveAll()) {
        EXPECT_NE(trace.description, "after teardown");
    }
}

// A control area that another user could have planted or changed is never used: the probe,
// started in a namespace that holds such an area, behaves as with no viewer although the area
// says that every trace is wanted.
TEST(TraceProcessTest, ForeignOrHostileAreaIsNotUsed) {
    // Each case departs in one property from what the library accepts: mode 0600, 4096 bytes and
    // the user's own id. A failure thus points at the check concerned.
    struct Case {
        const char* name;
        mode_t mode;
        off_t size;
        uid_t owner;
    } cases[] = {
        {"open to others", 0644, 4096, geteuid()},
        {"wrong size", 0600, 8192, geteuid()},
        {"another owner", 0600, 4096, 12345},
    };
    std::string ownNamespace = wisp_namespace();
    for (const Case& c : cases) {
        // Giving an object to another user takes root. Without it the case is reported as a
        // failure rather than passed over in silence.
        if (c.owner != geteuid() && geteuid() != 0) {
            ADD_FAILURE() << "not root: the foreign owner case cannot be set up";  // CI is root
            continue;
        }
        std::string hostile = ownNamespace + "-hostile";
        // The probe inherits the environment and looks for its area in this namespace. This
        // process keeps the area it has already mapped.
        setenv("WISP_NAMESPACE", hostile.c_str(), 1);
        char object[256];
        ASSERT_EQ(wisp_area_object_name(wisp::kAreaName, object, sizeof(object)), B_OK);
        // O_EXCL makes an object left from an earlier run an error, so the probe is sure to meet
        // the one built here.
        int fd = shm_open(object, O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << c.name;
        ASSERT_EQ(ftruncate(fd, c.size), 0);
        void* address = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ASSERT_NE(address, MAP_FAILED);
        auto* block = static_cast<wisp::ControlBlock*>(address);
        // The contents are made valid, with a port and every mask set, so a refusal can only come
        // from the mode, size or owner of the object.
        wisp::InitializeControlBlock(block);
        block->port.store(1);
        for (auto& mask : block->masks) mask.store(~0u);
        // Set explicitly, since the mode given to shm_open is reduced by the umask.
        ASSERT_EQ(fchmod(fd, c.mode), 0);
        ASSERT_EQ(fchown(fd, c.owner, static_cast<gid_t>(-1)), 0);

        wisp_test::ProcessResult probe =
            wisp_test::RunProgram({wisp_test::TestProgram("trace_probe"), "simple", "1", "1", "1"});
        EXPECT_EQ(probe.exitCode, 0) << c.name;
        // No area in use: tracing is off and there is no count to report.
        EXPECT_EQ(probe.output, "enabled=0 refCount=0\n") << c.name;
        EXPECT_EQ(block->refCount.load(), 1) << c.name;  // nobody mapped it

        munmap(address, 4096);
        close(fd);
        shm_unlink(object);
        // Runs while WISP_NAMESPACE still names the hostile namespace; the variable is put back
        // only after this, ready for the next case.
        remove_runtime_directory();
        setenv("WISP_NAMESPACE", ownNamespace.c_str(), 1);
    }
}

}  // namespace
