// The inspectors of the objects that carry messages to their targets: invokers, filters,
// queues, runners and messengers, and their object traces.
#include <wisp/ApplicationKit.h>
#include <wisp/Codes.h>
#include <wisp/Enums.h>

#include "core/TraceObjectFrame.h"
#include "inspect/AppKitLines.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// A NULL invoker writes no header: only its NULL line, at the caller's level.
constexpr Frame kInvokerFrame{"BInvoker", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kTestFirst};
// This frame and the three below use the plain NULL line and the header-first discipline, unlike
// the invoker's frame on both counts. Changing either field changes what is written for a NULL
// object.
constexpr Frame kFilterFrame{"BMessageFilter", HeaderKind::kObject, NullLine::kPlain,
                             Discipline::kHeaderFirst};
constexpr Frame kQueueFrame{"BMessageQueue", HeaderKind::kObject, NullLine::kPlain,
                            Discipline::kHeaderFirst};
constexpr Frame kRunnerFrame{"BMessageRunner", HeaderKind::kObject, NullLine::kPlain,
                             Discipline::kHeaderFirst};
constexpr Frame kMessengerFrame{"BMessenger", HeaderKind::kObject, NullLine::kPlain,
                                Discipline::kHeaderFirst};

// The name of a handler or looper, "NULL" when there is none or it has no name.
const char* NameOrNull(const BHandler* handler) {
    // The pointer is tested before Name() is called on it, and the name before it is returned, so
    // the result is never null and can go straight into a BString. A BLooper is a BHandler, so
    // loopers pass through here too.
    return handler != nullptr && handler->Name() != nullptr ? handler->Name() : "NULL";
}

}  // namespace

// BeginInspection decides whether there is an object to describe. When it gives false the
// inspector leaves at once, since each line after it calls a method of the object; the other
// inspectors here follow the same pattern.
void Inspect_BInvoker(BString& out, BInvoker* invoker, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kInvokerFrame, invoker, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The message is fetched once, and the pointer that was tested is the one handed on. Its own
    // lines are nested with indent + 2; an invoker without a message gets a one-line NULL property
    // instead.
    if (BMessage* message = invoker->Message()) {
        wisp::AppendMessage(out, in, "Message: ", message, indent + 2);
    } else {
        wisp::AppendNullProperty(out, in, "Message= ");
    }
    wisp::AppendProperty(out, in, "Command= ", invoker->Command());
    wisp::AppendBoolProperty(out, in, "IsTargetLocal= ", invoker->IsTargetLocal());
    // Read once, so that the number and the constant's name on the line below speak of the same
    // value. A finite timeout of 5000 gives "Timeout= (5000)" and the newline; the infinite one
    // gets its name after the number, from a literal that brings its own newline.
    const bigtime_t timeout = invoker->Timeout();
    out << in << "Timeout= (" << static_cast<long long>(timeout) << ")"
        << (timeout == B_INFINITE_TIMEOUT ? ", B_INFINITE_TIMEOUT\n" : g_pNewline);
}

void Inspect_BMessageFilter(BString& out, BMessageFilter* filter, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kFilterFrame, filter, indent, prefix)) return;
    const long level = indent + 1;  // what the sub-formatters get, as passed
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "Command= ", filter->Command());
    wisp::AppendBoolProperty(out, in, "FiltersAnyCommand= ", filter->FiltersAnyCommand());
    // A filter that belongs to no looper gives a null pointer here, which NameOrNull turns into
    // the text "NULL".
    wisp::AppendProperty(out, in, "Looper: Name= ", NameOrNull(filter->Looper()));
    Inspect_Enum_message_delivery(out, filter->MessageDelivery(), level, "MessageDelivery: ");
    Inspect_Enum_message_source(out, filter->MessageSource(), level, "MessageSource: ");
}

void Inspect_BMessageQueue(BString& out, BMessageQueue* queue, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kQueueFrame, queue, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "CountMessages= ", queue->CountMessages());
    // The cast makes this line show 0 or 1, where the other yes-or-no properties go through
    // AppendBoolProperty.
    wisp::AppendProperty(out, in, "IsEmpty= ", static_cast<int>(queue->IsEmpty()));
}

// Both lines go on with a status description at level 0, on the line of their label.
void Inspect_BMessageRunner(BString& out, BMessageRunner* runner, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kRunnerFrame, runner, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The runner is asked for its interval and count only after a good InitCheck; a runner that
    // failed has nothing more to tell, so its status is the last line.
    const status_t initStatus = runner->InitCheck();
    out << in << "InitCheck= ";
    if (initStatus != B_OK) {
        // GetStatusTDescription ends the line itself, so returning here leaves no half-written
        // line behind.
        GetStatusTDescription(out, initStatus, 0, "failed, ");
        return;
    }
    out << "B_OK\n";
    // Both are filled by GetInfo and written only when it returns B_OK, so the zeros never appear
    // as if they were real settings.
    bigtime_t interval = 0;
    int32 count = 0;
    const status_t infoStatus = runner->GetInfo(&interval, &count);
    out << in << "GetInfo: ";
    if (infoStatus != B_OK) {
        GetStatusTDescription(out, infoStatus, 0, "failed, ");
        return;
    }
    out << "interval= " << static_cast<long long>(interval)
        << ", count= " << static_cast<long>(count) << g_pNewline;
}

// An invalid messenger is not a reason to stop: IsValid is reported as a property like the others,
// and the target and team lines follow in either case.
void Inspect_BMessenger(BString& out, BMessenger* messenger, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kMessengerFrame, messenger, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendBoolProperty(out, in, "IsValid= ", messenger->IsValid());
    // Target() returns the handler and sets the looper through the pointer. The two can differ in
    // being null: a messenger aimed at a looper's preferred handler has a looper but no handler,
    // and a target in another team gives neither. NameOrNull is therefore applied to each on its
    // own.
    BLooper* looper = nullptr;
    const BHandler* handler = messenger->Target(&looper);
    out << in << "Target: BHandler= " << NameOrNull(handler) << ", BLooper= " << NameOrNull(looper)
        << g_pNewline;
    wisp::AppendBoolProperty(out, in, "IsTargetLocal= ", messenger->IsTargetLocal());
    wisp::AppendProperty(out, in, "Team= ", messenger->Team());
}

// Each line ties a class to its inspector for tracing, so a new inspector that is to be traced
// needs a line of its own here.
WISP_TRACE_OBJECT_OVERLOAD(BInvoker, Inspect_BInvoker)
WISP_TRACE_OBJECT_OVERLOAD(BMessageFilter, Inspect_BMessageFilter)
WISP_TRACE_OBJECT_OVERLOAD(BMessageQueue, Inspect_BMessageQueue)
WISP_TRACE_OBJECT_OVERLOAD(BMessageRunner, Inspect_BMessageRunner)
WISP_TRACE_OBJECT_OVERLOAD(BMessenger, Inspect_BMessenger)
