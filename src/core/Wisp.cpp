// The trace entry points: simple traces, class traces and the method scope.
//
// Each exported entry point makes its enablement test first and returns: the frame of the
// trace (the 1 KB description buffer, the record) belongs to an out-of-line sender, so that a
// disabled call costs the test alone. The variadic ones have fronts in assembly on x86-64
// (core/TraceFront.S): a variadic C++ function builds a frame before its first test.
#include <OS.h>
#include <WispMessageDump.h>
#include <stdarg.h>
#include <stddef.h>
#include <string.h>
#include <wisp/Trace.h>

#include <charconv>

#include "core/Enablement.h"
#include "core/FrontLayout.h"
#include "core/Send.h"

static_assert(offsetof(wisp::ControlBlock, port) == WISP_BLOCK_PORT);
static_assert(offsetof(wisp::ControlBlock, masks) == WISP_BLOCK_MASKS);
static_assert(wisp::kCategoryCount == WISP_CATEGORY_COUNT);
static_assert(wisp::kMethodEntryEvent == WISP_ENTRY_EVENT);

namespace {

using wisp::FieldOrder;
using wisp::FieldText;

constexpr FieldText kEmpty = {"", 0};

__attribute__((noinline)) void SendSimple(WispCategory category, WispEvent event,
                                          unsigned long line, const char* file, const char* method,
                                          const char* format, va_list args) {
    wisp::FingerPrint record;
    uint64 stamp = wisp::FillRecord(&record, category, event, line);
    wisp::FormatSpace space;
    wisp::TextPieces description;
    wisp::Describe(format, args, &space, &description);
    wisp::SendTrace(record, wisp::TextOf(file), wisp::TextOf(method), wisp::ViewOf(description),
                    kEmpty, FieldOrder::kDetailsLast, stamp);
}

__attribute__((noinline)) void SendClass(WispCategory category, WispEvent event, unsigned long line,
                                         const char* file, const char* method) {
    wisp::FingerPrint record;
    uint64 stamp = wisp::FillRecord(&record, category, event, line);
    wisp::SendTrace(record, wisp::TextOf(file), wisp::TextOf(method), kEmpty, kEmpty,
                    FieldOrder::kDetailsLast, stamp);
}

// The entry is also printed to standard output: the dump of the message that is sent, written
// from its fields as they are, without building the message.
void PrintEntry(const wisp::FingerPrint& record, FieldText file, FieldText method,
                FieldText description) {
    auto text = [](const char* name, FieldText field) {
        return wisp_dump_item{name, B_STRING_TYPE, field.bytes,
                              static_cast<ssize_t>(field.length) + 1};
    };
    const wisp_dump_item items[] = {
        {wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record)},
        text(wisp::kFileField, file),
        text(wisp::kMethodField, method),
        text(wisp::kDetailsField, kEmpty),
        text(wisp::kDescriptionField, description),
    };
    wisp_print_message_items(0, items, sizeof(items) / sizeof(items[0]));
}

__attribute__((noinline)) void SendEntry(int64_t start, WispCategory category, unsigned long line,
                                         const char* file, const char* method, const char* format,
                                         va_list args) {
    wisp::FingerPrint record;
    wisp::FillRecordAt(&record, category, wisp::kMethodEntryEvent, line, start);
    wisp::FormatSpace space;
    wisp::TextPieces description;
    wisp::Describe(format, args, &space, &description);
    FieldText fileText = wisp::TextOf(file);
    FieldText methodText = wisp::TextOf(method);
    // The print needs the text in one; the message is written from the pieces all the same.
    char joined[wisp::kLongestDescription + 1];
    PrintEntry(record, fileText, methodText, wisp::Joined(description, joined));
    wisp::SendTrace(record, fileText, methodText, wisp::ViewOf(description), kEmpty,
                    FieldOrder::kDescriptionLast);
}

}  // namespace

// The bodies that the assembly fronts (core/TraceFront.S) jump into once the trace is wanted,
// with the arguments of the entry point as its caller passed them.
extern "C" {

__attribute__((visibility("hidden"))) void wisp_send_simple(WispCategory category, WispEvent event,
                                                            unsigned long line, const char* file,
                                                            const char* method, const char* format,
                                                            ...) {
    va_list args;
    va_start(args, format);
    SendSimple(category, event, line, file, method, format, args);
    va_end(args);
}

// The front has filled the scope but its start, the first member: start is the scope itself.
__attribute__((visibility("hidden"))) void wisp_enter_method(int64_t* start, WispCategory category,
                                                             unsigned long line, const char* file,
                                                             const char* method, const char* format,
                                                             ...) {
    *start = real_time_clock_usecs();
    va_list args;
    va_start(args, format);
    SendEntry(*start, category, line, file, method, format, args);
    va_end(args);
}

}  // extern "C"

#if !WISP_FRONTS_IN_ASSEMBLY
void TraceSimple(WispCategory category, WispEvent event, unsigned long line, const char* file,
                 const char* method, const char* format, ...) {
    if (__builtin_expect(!wisp::IsWanted(category, event), 1)) return;
    va_list args;
    va_start(args, format);
    SendSimple(category, event, line, file, method, format, args);
    va_end(args);
}
#endif

void TraceClass(WispCategory category, WispEvent event, unsigned long line, const char* file,
                const char* method) {
    if (__builtin_expect(!wisp::IsWanted(category, event), 1)) return;
    SendClass(category, event, line, file, method);
}

#if !WISP_FRONTS_IN_ASSEMBLY
TraceMethod::TraceMethod(WispCategory category, unsigned long line, const char* file,
                         const char* method, const char* format, ...)
    : start(real_time_clock_usecs()),
      category(category),
      line(static_cast<uint32_t>(line)),
      method(method),
      file(file) {
    if (__builtin_expect(!wisp::IsWanted(category, wisp::kMethodEntryEvent), 1)) return;
    va_list args;
    va_start(args, format);
    SendEntry(start, category, line, file, method, format, args);
    va_end(args);
}
#endif

// The exit trace, once the destructor's test has found it wanted. The test is not made again:
// the control area is read once per exit, as for every other trace.
void TraceMethod::TraceExit() {
    // The layout the assembly front of the constructor fills (a member function may name the
    // private members).
    static_assert(offsetof(TraceMethod, start) == WISP_METHOD_START);
    static_assert(offsetof(TraceMethod, category) == WISP_METHOD_CATEGORY);
    static_assert(offsetof(TraceMethod, line) == WISP_METHOD_LINE);
    static_assert(offsetof(TraceMethod, method) == WISP_METHOD_METHOD);
    static_assert(offsetof(TraceMethod, file) == WISP_METHOD_FILE);
    int64_t now = real_time_clock_usecs();
    wisp::FingerPrint record;
    wisp::FillRecordAt(&record, category, wisp::kMethodExitEvent, line, now);
    char elapsed[32];
    wisp::FormatElapsed(elapsed, now - start);
    wisp::SendTrace(record, wisp::TextOf(file), wisp::TextOf(method), wisp::TextOf(elapsed), kEmpty,
                    FieldOrder::kDetailsLast);
}

namespace wisp {

namespace {
// What printf's "%0<width>li" writes: the sign, then the digits, zeros before them up to
// `width` characters in all.
char* PutPadded(char* at, long value, int width) {
    char digits[24];
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : value;
    char* end = std::to_chars(digits, digits + sizeof(digits), magnitude).ptr;
    int length = static_cast<int>(end - digits);
    if (value < 0) *at++ = '-';
    for (int written = length + (value < 0); written < width; written++) *at++ = '0';
    memcpy(at, digits, static_cast<size_t>(length));
    return at + length;
}
}  // namespace

// "H:MM:SS.UUUUUU", without the leading parts that are 0 (the first part shown unpadded).
void FormatElapsed(char* buffer, int64_t elapsed) {
    // Each part is formatted on its own, so a negative time shows its sign in every part.
    int64_t secs = elapsed / 1000000;
    long hours = static_cast<int32_t>(secs / 3600);
    long minutes = static_cast<int32_t>((secs / 60) % 60);
    long seconds = static_cast<int32_t>(secs % 60);
    long micros = static_cast<int32_t>(elapsed - secs * 1000000);
    char* at = buffer;
    if (hours != 0) {
        at = PutPadded(at, hours, 0);
        *at++ = ':';
    }
    if (hours != 0 || minutes != 0) {
        at = PutPadded(at, minutes, hours != 0 ? 2 : 0);
        *at++ = ':';
    }
    if (hours != 0 || minutes != 0 || seconds != 0) {
        at = PutPadded(at, seconds, hours != 0 || minutes != 0 ? 2 : 0);
    }
    *at++ = '.';
    at = PutPadded(at, micros, 6);
    *at = '\0';
}

}  // namespace wisp
