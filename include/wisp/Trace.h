// The trace entry points: simple, class and method-scope traces, the control area manager and
// the enablement test that every entry point makes first.
#ifndef WISP_TRACE_H
#define WISP_TRACE_H

#include <OS.h>
#include <String.h>
#include <wisp/Protocol.h>

#include <atomic>

typedef int32_t WispCategory;
typedef uint32_t WispEvent;

// Maps the shared control area for the life of the library. CAM, the one instance, is built by
// the library's static initialisation and points at a block in which nobody listens whenever
// no area is mapped (before mapping, after a failure, after static teardown), so the trace
// path never needs a null test.
class WispAreaManager {
public:
    WispAreaManager();
    ~WispAreaManager();
    WispAreaManager(const WispAreaManager&) = delete;
    WispAreaManager& operator=(const WispAreaManager&) = delete;

    std::atomic<wisp::ControlBlock*> data;
    int32_t area;
};

extern WispAreaManager CAM;
// "Wisp Data Exchange": the name under which the area is found, created and cloned.
extern const char* const g_AreaName;

namespace wisp {
// True when the block wants a trace of this category and event now. Relaxed loads are enough:
// the viewer's changes need no ordering with anything else, and a trace that races with a
// change may use the old value or the new one.
inline bool IsWantedIn(const ControlBlock* block, int32_t category, uint32_t event) {
    if (__builtin_expect(block->port.load(std::memory_order_relaxed) < 0, 1)) return false;
    if (static_cast<uint32_t>(category) >= static_cast<uint32_t>(kCategoryCount)) return false;
    return (block->masks[category].load(std::memory_order_relaxed) & event) != 0;
}
}  // namespace wisp

// True when a trace of this category and event is wanted now.
inline bool WispIsEnabled(WispCategory category, WispEvent event) {
    return wisp::IsWantedIn(CAM.data.load(std::memory_order_relaxed), category, event);
}

// Sends the record, file, method and a printf-formatted description (at most 1023 characters).
void TraceSimple(WispCategory category, WispEvent event, unsigned long line, const char* file,
                 const char* method, const char* format, ...)
    __attribute__((format(printf, 6, 7)));

// Sends the record, file and method alone.
void TraceClass(WispCategory category, WispEvent event, unsigned long line, const char* file,
                const char* method);

namespace wisp {
// Selects the scope constructor for an entry that the caller has found not wanted.
struct EntryNotWanted {};
}  // namespace wisp

// A scope that traces the entry into a method (event 64, also printed to standard output)
// and, when it ends, the exit (event 128) with the elapsed time as its description.
class TraceMethod {
public:
    TraceMethod(WispCategory category, unsigned long line, const char* file, const char* method,
                const char* format, ...) __attribute__((format(printf, 6, 7)));
    // The scope of WISP_TRACE_METHOD when the entry is not wanted: it records the start and
    // the texts and sends nothing, with no call beyond the clock read.
    TraceMethod(wisp::EntryNotWanted, WispCategory category, unsigned long line,
                const char* file, const char* method)
        : start(real_time_clock_usecs()),
          category(category),
          line(static_cast<uint32_t>(line)),
          method(method),
          file(file) {}
    // The exit's enablement test is made inline, so that a scope whose exit is not wanted
    // makes no call when it ends.
    ~TraceMethod() {
        if (__builtin_expect(WispIsEnabled(category, wisp::kMethodExitEvent), 0)) TraceExit();
    }
    TraceMethod(const TraceMethod&) = delete;
    TraceMethod& operator=(const TraceMethod&) = delete;

private:
    void TraceExit();

    int64_t start;
    WispCategory category;
    uint32_t line;
    const char* method;
    const char* file;
};

// Sends one trace message built from a filled record: P, F, M, D (the description, "" for
// NULL), X (the details). It makes no enablement test; its callers have made it.
void GatherDataAndSend(wisp::FingerPrint* record, const char* file, const char* method,
                       const char* description, BString& details);

namespace wisp {
// The exit description of a method scope for an elapsed time in microseconds: ".000250",
// "1.500000", "1:00.000000", "1:02:05.000042". The buffer holds at least 32 bytes.
void FormatElapsed(char* buffer, int64_t elapsedMicroseconds);
}  // namespace wisp

// Convenience macros: they supply the line, file and function, and make the enablement test
// inline before any call, so that a disabled trace evaluates none of its arguments.
#define WISP_FUNCTION __PRETTY_FUNCTION__
#define WISP_CONCAT_INNER(a, b) a##b
#define WISP_CONCAT(a, b) WISP_CONCAT_INNER(a, b)

#ifdef WISP_NO_TRACES
// Traces compiled out, defined before <Wisp.h> is included: each macro is an empty statement.
// Its arguments stand only inside sizeof, so they are never evaluated and nothing of the
// library is referenced (the program links without libWisp3), yet they still count as used,
// and a variable that only a trace reads raises no warning.
namespace wisp {
// Declared only: it is never called.
template <typename... Arguments>
char UnusedTraceArguments(const Arguments&...);
}  // namespace wisp
#define WISP_UNUSED_TRACE_ARGUMENTS(...) \
    static_cast<void>(sizeof(::wisp::UnusedTraceArguments(__VA_ARGS__)))
#define WISP_TRACE(category, event, ...) WISP_UNUSED_TRACE_ARGUMENTS(category, event, __VA_ARGS__)
#define WISP_TRACE_CLASS(category, event) WISP_UNUSED_TRACE_ARGUMENTS(category, event)
#define WISP_TRACE_OBJECT(category, event, object, description) \
    WISP_UNUSED_TRACE_ARGUMENTS(category, event, object, description)
#define WISP_TRACE_METHOD(category, ...) WISP_UNUSED_TRACE_ARGUMENTS(category, __VA_ARGS__)
#else
#define WISP_TRACE(category, event, ...)                                                  \
    do {                                                                                  \
        if (WispIsEnabled((category), (event)))                                           \
            TraceSimple((category), (event), __LINE__, __FILE__, WISP_FUNCTION, __VA_ARGS__); \
    } while (0)

#define WISP_TRACE_CLASS(category, event)                                          \
    do {                                                                           \
        if (WispIsEnabled((category), (event)))                                    \
            TraceClass((category), (event), __LINE__, __FILE__, WISP_FUNCTION);    \
    } while (0)

#define WISP_TRACE_OBJECT(category, event, object, description)                           \
    do {                                                                                  \
        if (WispIsEnabled((category), (event)))                                           \
            TraceObject((category), (event), __LINE__, __FILE__, WISP_FUNCTION, (object), \
                        (description));                                                   \
    } while (0)

// Declares a scope object for the rest of the enclosing block. The description's arguments
// are evaluated only when the entry trace is wanted.
#define WISP_TRACE_METHOD(category, ...)                                                       \
    TraceMethod WISP_CONCAT(wispMethodScope, __LINE__) =                                       \
        __builtin_expect(WispIsEnabled((category), wisp::kMethodEntryEvent), 0)                \
            ? TraceMethod((category), __LINE__, __FILE__, WISP_FUNCTION, __VA_ARGS__)          \
            : TraceMethod(wisp::EntryNotWanted(), (category), __LINE__, __FILE__, WISP_FUNCTION)
#endif  // WISP_NO_TRACES

#endif  // WISP_TRACE_H
