// The frame of every TraceObject overload: the enablement test, the record, the heading of
// the detail text, the inspector's dump and the send. A kit defines an overload with one line:
//   WISP_TRACE_OBJECT_OVERLOAD(BWindow, Inspect_BWindow)            pointer, (details, p, 0, "\n")
//   WISP_TRACE_OBJECT_VALUE_OVERLOAD(window_feel, Inspect_Enum_window_feel)   by value
//   WISP_DEFINE_TRACE_OBJECT(BMessage*, "Inspecting a BMessage:\n\n", Inspect_BMessage,
//                            0, "", 1, 1)
//   WISP_TRACE_OBJECT_HEADING_ONLY(team_info*, "Inspecting a team_info:\n")
#ifndef WISP_CORE_TRACE_OBJECT_FRAME_H
#define WISP_CORE_TRACE_OBJECT_FRAME_H

#include <String.h>
#include <wisp/TraceObject.h>

#include "core/DetailsText.h"
#include "core/Enablement.h"
#include "core/Send.h"

namespace wisp {

// The inspector runs only once the trace is wanted, after the record has drawn its sequence
// number, and appends to the detail text that starts with the heading.
template <typename WriteDump>
__attribute__((noinline)) void SendObjectTrace(WispCategory category, WispEvent event,
                                               unsigned long line, const char* file,
                                               const char* method, const char* description,
                                               const char* heading, int32 headingLength,
                                               WriteDump writeDump) {
    FingerPrint record;
    FillRecord(&record, category, event, line);
    DetailsText details;
    BString& text = details.Text();
    text.Append(heading, headingLength);
    writeDump(text);
    GatherDataAndSend(&record, file, method, description, text);
}

// The enablement test first, with no frame built for the trace: that is the sender's.
template <typename WriteDump>
inline void TraceObjectFrame(WispCategory category, WispEvent event, unsigned long line,
                             const char* file, const char* method, const char* description,
                             const char* heading, int32 headingLength, WriteDump writeDump) {
    if (__builtin_expect(!IsWanted(category, event), 1)) return;
    SendObjectTrace(category, event, line, file, method, description, heading, headingLength,
                    writeDump);
}

}  // namespace wisp

// A heading literal and its length.
#define WISP_HEADING(heading) heading, static_cast<int32>(sizeof(heading) - 1)

// The overload for ParameterType with its heading, calling Inspector(details, object, args...).
#define WISP_DEFINE_TRACE_OBJECT(ParameterType, heading, Inspector, ...)              \
    WISP_DECLARE_TRACE_OBJECT(ParameterType) {                                        \
        wisp::TraceObjectFrame(                                                       \
            category, event, line, file, method, description, WISP_HEADING(heading),  \
            [object](BString& details) { Inspector(details, object, __VA_ARGS__); }); \
    }

// An ordinary class or structure: "Inspecting a T:\n", then Inspector(details, object, 0, "\n").
#define WISP_TRACE_OBJECT_OVERLOAD(Type, Inspector) \
    WISP_DEFINE_TRACE_OBJECT(Type*, "Inspecting a " #Type ":\n", Inspector, 0, "\n")

// An enumeration, by value.
#define WISP_TRACE_OBJECT_VALUE_OVERLOAD(Type, Inspector) \
    WISP_DEFINE_TRACE_OBJECT(Type, "Inspecting a " #Type ":\n", Inspector, 0, "\n")

// A type without an inspector: the detail text is the heading alone.
#define WISP_TRACE_OBJECT_HEADING_ONLY(ParameterType, heading)                   \
    WISP_DECLARE_TRACE_OBJECT(ParameterType) {                                   \
        (void)object;                                                            \
        wisp::TraceObjectFrame(category, event, line, file, method, description, \
                               WISP_HEADING(heading), [](BString&) {});          \
    }

#endif  // WISP_CORE_TRACE_OBJECT_FRAME_H
