// Object traces through a real port: headings, the placeholder dumps, status codes, and the
// particular rows whose heading or call differs from the type's name.
#include <Wisp.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;

// Sends object traces through the tracing calls and checks what arrives at a port the test itself
// owns. Each test creates a receiver, opens one category with a mask, makes its calls and then
// drains the port, comparing the details text with a expected one built here or by the inspector
// itself. The receiver has to exist and its mask be set before the first call, because its
// constructor turns every category off. Arrival order matters throughout, as traces are matched to
// expectations by index.
const std::vector<std::string> kFieldOrder = {"P", "F", "M", "D", "X"};

// The width of ten includes the 0x prefix, so 0x1234 becomes 0x00001234 and a longer address is
// printed whole. The # flag adds no prefix to zero, which is why a null pointer reads 0000000000.
std::string PointerText(const void* pointer) {
    char text[32];
    snprintf(text, sizeof(text), "%#010lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

// Builds the part after the heading. The leading line end follows the heading's own, which leaves
// a blank line between the two.
std::string PlaceholderText(const char* type, const void* object) {
    return std::string("\n[") + type + " object, ptr=" + PointerText(object) + "]\n  |  " +
           (object ? "not coded in this release!\n" : std::string("The ") + type + " was NULL\n");
}

TEST(TraceObjectTest, HeaderOnlyTypeSendsTheHeadingAlone) {
    TraceReceiver viewer;
    viewer.SetMask(7, 2);
    team_info team{};
    TraceObject(7, 2, 31, "team.cpp", "Team::Show", &team, "the team");
    // The cast gives the null pointer a type, which selects the overload. The heading must come
    // out the same as for a real object, and the null description must arrive as an empty string.
    TraceObject(7, 2, 32, "team.cpp", "Team::Show", static_cast<team_info*>(nullptr), nullptr);

    // Draining until the port is quiet, rather than reading two messages, lets the size check
    // catch a surplus trace as well.
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].fieldNames, kFieldOrder);
    EXPECT_EQ(traces[0].file, "team.cpp");
    EXPECT_EQ(traces[0].method, "Team::Show");
    EXPECT_EQ(traces[0].description, "the team");
    EXPECT_EQ(traces[0].record.category, 7);
    EXPECT_EQ(traces[0].record.event, 2u);
    EXPECT_EQ(traces[0].record.line, 31u);
    EXPECT_SAME_TEXT("Inspecting a team_info:\n", traces[0].details);
    EXPECT_EQ(traces[1].description, "");
    EXPECT_SAME_TEXT("Inspecting a team_info:\n", traces[1].details);
}

TEST(TraceObjectTest, PlaceholderTypeSendsHeadingAndPlaceholderText) {
    TraceReceiver viewer;
    viewer.SetMask(0, 1);
    BMidi midi;
    TraceObject(0, 1, 1, "f", "m", &midi, "");
    TraceObject(0, 1, 2, "f", "m", static_cast<BQuery*>(nullptr), "");
    TranslatorBitmap bitmap{};
    TraceObject(0, 1, 3, "f", "m", &bitmap, "");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_SAME_TEXT("Inspecting a BMidi:\n\n[BMidi object, ptr=" + PointerText(&midi) +
                         "]\n  |  not coded in this release!\n",
                     traces[0].details);
    // Spelled out instead of built with PlaceholderText, so the null wording is checked against a
    // literal.
    EXPECT_SAME_TEXT(
        "Inspecting a BQuery:\n\n[BQuery object, ptr=0000000000]\n"
        "  |  The BQuery was NULL\n",
        traces[1].details);
    EXPECT_SAME_TEXT("Inspecting a TranslatorBitmap:\n\n[TranslatorBitmap object, ptr=" +
                         PointerText(&bitmap) + "]\n  |  not coded in this release!\n",
                     traces[2].details);
}

TEST(TraceObjectTest, ParticularRowsHaveTheirOwnHeadingsAndCalls) {
    TraceReceiver viewer;
    viewer.SetMask(1, 1);
    platform_type platform = B_AT_CLONE_PLATFORM;
    // The objects are value-initialised or given a plain value; the expected headings do not
    // depend on their contents.
    media_format_description description{};
    version_info version{};
    alert_type alert = B_STOP_ALERT;
    unicode_block blocks(0, 1);
    TraceObject(1, 1, 1, "f", "m", &platform, "");
    TraceObject(1, 1, 1, "f", "m", &description, "");
    TraceObject(1, 1, 1, "f", "m", static_cast<app_info*>(nullptr), "");
    TraceObject(1, 1, 1, "f", "m", &version, "");
    TraceObject(1, 1, 1, "f", "m", &alert, "");
    TraceObject(1, 1, 1, "f", "m", &blocks, "");
    TraceObject(1, 1, 1, "f", "m", static_cast<long>(B_NO_MEMORY), "");
    // As a 64-bit long this is +2147483648, while B_NO_MEMORY is -2147483648. Both have the same
    // low 32 bits, so the two calls must give the same text.
    TraceObject(1, 1, 1, "f", "m", 0x80000000L, "");  // a 64-bit long is read as status_t
    TraceObject(1, 1, 1, "f", "m", static_cast<long>(B_OK), "");

    // In the order of the calls above, since the loop below pairs the two by index. A new call
    // needs its entry at the same place.
    const std::string expected[] = {
        "Inspecting a platform_type:\n",
        "Inspecting a media_format_description:\n",
        "Inspecting a app_info:\n",
        "Inspecting a version_info:\n",
        "Inspecting a alert_type:\n",
        "Inspecting a unicode_block:\n" + PlaceholderText("unicode_block", &blocks),
        "Inspecting a status_t:\nstatus_t= (-2147483648 or 0x80000000) B_NO_MEMORY, Out of "
        "memory\n",
        "Inspecting a status_t:\nstatus_t= (-2147483648 or 0x80000000) B_NO_MEMORY, Out of "
        "memory\n",
        "Inspecting a status_t:\nstatus_t= (0 or 0000000000) B_OK, No error\n",
    };
    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), std::size(expected));
    for (size_t i = 0; i < traces.size(); i++) EXPECT_SAME_TEXT(expected[i], traces[i].details);
}

// Every overload of both lists exists and sends its heading (and placeholder text).
TEST(TraceObjectTest, EveryHeaderOnlyAndPlaceholderOverload) {
    TraceReceiver viewer;
    viewer.SetMask(2, 4);
    std::vector<std::string> expected;
// A typed null pointer is enough to select the overload and spares constructing the object. The
// name is a separate argument because a heading can differ from the spelling of the type.
#define TRACE_HEADER_ONLY(Type, name)                                          \
    TraceObject(2, 4, __LINE__, "f", "m", static_cast<Type*>(nullptr), #Type); \
    expected.push_back("Inspecting a " #name ":\n");
    // The list applies the macro to its entries one by one, so a call and its expected text are
    // added together and stay in step. The two lists are meant to give 89 + 81 = 170 traces; a
    // type added to either changes the count checked below.
    WISP_HEADER_ONLY_TYPES(TRACE_HEADER_ONLY)
#undef TRACE_HEADER_ONLY
#define TRACE_PLACEHOLDER(Type, Inspector)                                                 \
    {                                                                                      \
        Type object{};                                                                     \
        TraceObject(2, 4, __LINE__, "f", "m", &object, #Type);                             \
        expected.push_back("Inspecting a " #Type ":\n" + PlaceholderText(#Type, &object)); \
    }
    WISP_PLACEHOLDER_TYPES(TRACE_PLACEHOLDER)
#undef TRACE_PLACEHOLDER
    ASSERT_EQ(expected.size(), 89u + 81u);

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), expected.size());
    for (size_t i = 0; i < traces.size(); i++) {
        // The description carries the type's spelling, so a failure names the overload concerned.
        EXPECT_SAME_TEXT(expected[i], traces[i].details) << traces[i].description;
        // Numbers must rise by one per trace: the trace at index 3 has the first one's number plus
        // 3. A lost or reordered trace breaks the run.
        EXPECT_EQ(traces[i].record.sequence, traces[0].record.sequence + static_cast<int32>(i));
    }
}

// Three calls that the masks reject stand between two that pass. If a rejected call drew a
// sequence number, the second received trace would be more than one ahead of the first.
TEST(TraceObjectTest, DisabledObjectTraceSendsNothingAndDrawsNoNumber) {
    TraceReceiver viewer;
    viewer.SetMask(5, 1);
    BLocker locker;
    TraceObject(5, 1, 1, "f", "m", static_cast<long>(B_OK), "before");
    TraceObject(5, 2, 1, "f", "m", &locker, "wrong event");
    TraceObject(6, 1, 1, "f", "m", &locker, "wrong category");
    // Status codes take a long instead of an object pointer, so their rejection is tested
    // separately.
    TraceObject(5, 2, 1, "f", "m", static_cast<long>(B_ERROR), "status, wrong event");
    WISP_TRACE_OBJECT(5, 1, &locker, "through the macro");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].description, "before");
    EXPECT_EQ(traces[1].description, "through the macro");
    EXPECT_EQ(traces[1].record.sequence, traces[0].record.sequence + 1);
    // The macro call passes no file name, so it must supply the place of the call itself. Only the
    // end of the path is looked for, because the directory depends on the build.
    EXPECT_NE(traces[1].file.find("trace_object_test.cpp"), std::string::npos);
    EXPECT_SAME_TEXT("Inspecting a BLocker:\n" + PlaceholderText("BLocker", &locker),
                     traces[1].details);
}

// A handler whose suites query traces a message of its own, as application code may while
// its handler is being dumped.
class TracingHandler : public BHandler {
public:
    TracingHandler() : BHandler("tracing"), fInner('innr') { fInner.AddString("name", "inner"); }
    status_t GetSupportedSuites(BMessage* data) override {
        // Runs while the handler is being dumped, which places this trace inside the outer one.
        // The flag allows the same handler to be dumped first without it.
        if (fArmed) TraceObject(3, 1, 2, "f", "m", &fInner, "inner");
        return BHandler::GetSupportedSuites(data);
    }

    bool fArmed = false;
    BMessage fInner;
};

// A trace made while the thread's detail text holds another trace's dump gets a text of its
// own; the next trace finds the thread's text again, empty. The outer dump is compared with
// the same trace made unarmed (it shows the address of a message on the inspector's stack).
TEST(TraceObjectTest, TraceInsideAnInspectorHasADetailTextOfItsOwn) {
    TraceReceiver viewer;
    viewer.SetMask(3, 1);
    TracingHandler handler;
    BString inner("Inspecting a BMessage:\n\n");
    // Called directly to get the expected dump of fInner, which serves both for the nested trace
    // and for the one made afterwards.
    Inspect_BMessage(inner, &handler.fInner, 0, "", 1, 1);

    TraceObject(3, 1, 1, "f", "m", &handler, "unarmed");
    handler.fArmed = true;
    TraceObject(3, 1, 1, "f", "m", &handler, "outer");
    // Shows that the thread's text is usable again after the nesting: leftovers of the outer dump
    // would appear in front of this one.
    TraceObject(3, 1, 3, "f", "m", &handler.fInner, "after");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    // Four traces from three calls, as the armed handler adds its own.
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].description, "unarmed");
    EXPECT_NE(traces[0].details.find("Name= tracing\n"), std::string::npos);
    // The inner trace is sent first, from inside the outer one's dump.
    EXPECT_EQ(traces[1].description, "inner");
    EXPECT_SAME_TEXT(inner.String(), traces[1].details);
    EXPECT_EQ(traces[2].description, "outer");
    EXPECT_SAME_TEXT(traces[0].details, traces[2].details);
    EXPECT_EQ(traces[3].description, "after");
    EXPECT_SAME_TEXT(inner.String(), traces[3].details);
}

// The message that thread t traces in a round: a text of its own length and letter.
BMessage ThreadMessage(int t, int round) {
    BMessage message('thrd');
    // The length and letter both depend on t: thread 0 sends 40 times 'a', thread 2 sends 120
    // times 'c'. Text that strays from one thread into another is therefore visible in the
    // comparison.
    message.AddString("thread", std::string(static_cast<size_t>(t + 1) * 40, 'a' + t).c_str());
    message.AddInt32("round", round);
    return message;
}

// Threads that trace objects at once each write into their own detail text, which is freed
// when the thread ends (the sanitizer builds report a text left behind).
TEST(TraceObjectTest, ThreadsTraceObjectsIntoTextsOfTheirOwn) {
    TraceReceiver viewer;
    viewer.SetMask(4, 1);
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([t] {
            for (int round = 0; round < kRounds; round++) {
                BMessage message = ThreadMessage(t, round);
                // The line argument carries the thread's index, by which the receiving loop tells
                // the senders apart.
                TraceObject(4, 1, t, "f", "m", &message, "");
            }
        });
    }
    // Joined before draining, so that all 4 * 25 = 100 messages have been sent and a slow thread
    // cannot be mistaken for a quiet port.
    for (std::thread& thread : threads) thread.join();

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), static_cast<size_t>(kThreads * kRounds));
    // Threads may interleave in any way, but one thread's traces arrive in the order it made them.
    // A counter per thread thus gives the round to expect.
    int nextRound[kThreads] = {};
    for (const ReceivedTrace& trace : traces) {
        const int t = static_cast<int>(trace.record.line);
        // Checked before t is used as an index into nextRound.
        ASSERT_TRUE(t >= 0 && t < kThreads);
        // Rebuilds the message from thread and round alone, so nothing has to be shared with the
        // sending threads.
        BMessage message = ThreadMessage(t, nextRound[t]++);
        BString expected("Inspecting a BMessage:\n\n");
        Inspect_BMessage(expected, &message, 0, "", 1, 1);
        EXPECT_SAME_TEXT(expected.String(), trace.details);
    }
}

}  // namespace
