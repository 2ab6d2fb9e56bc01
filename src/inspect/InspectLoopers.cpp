// The inspectors of handlers, loopers and the application object, and their object traces.
// A looper (the application is one) is read only by the thread that holds its lock.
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

// Dumps handlers, loopers and the application object as indented text. A handler shows its name
// and the suites it supports. The looper and application inspectors first check that the calling
// thread holds the lock, and otherwise write one line saying so and stop. None of them takes the
// lock itself, so a caller who wants the full dump must lock the object before and unlock it
// afterwards. Queries that can fail write either their result or a status line.
constexpr Frame kHandlerFrame{"BHandler", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kHeaderFirst};
constexpr Frame kLooperFrame{"BLooper", HeaderKind::kObject, NullLine::kFullStop,
                             Discipline::kHeaderFirst};
constexpr Frame kApplicationFrame{"BApplication", HeaderKind::kObject, NullLine::kPlain,
                                  Discipline::kHeaderFirst};

}  // namespace

void Inspect_BHandler(BString& out, BHandler* handler, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kHandlerFrame, handler, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "Name= ", handler->Name());
    BMessage suites;
    // The handler fills the local message, which is shown only on B_OK. The call is virtual, so a
    // derived handler's own code may run during the dump.
    const status_t status = handler->GetSupportedSuites(&suites);
    if (status == B_OK) {
        wisp::AppendMessage(out, in, "GetSupportedSuites: ", &suites, indent + 1);
    } else {
        // A failed query stands at the header's level, one above the handler's other lines.
        GetStatusTDescription(out, status, indent, "GetSupportedSuites: failed, ");
    }
}

void Inspect_BLooper(BString& out, BLooper* looper, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kLooperFrame, looper, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // This has to come before the other accessors: IsLocked may be asked without the lock, while
    // the counts below belong to the thread that holds it.
    if (!looper->IsLocked()) {
        wisp::AppendLockRequired(out, in, "BLooper");
        return;
    }
    wisp::AppendProperty(out, in, "CountHandlers= ", looper->CountHandlers());
    wisp::AppendProperty(out, in, "CountLocks= ", looper->CountLocks());
    wisp::AppendProperty(out, in, "CountLockRequests= ", looper->CountLockRequests());
    // A constant, because the test above has already returned for an unlocked looper.
    wisp::AppendBoolProperty(out, in, "IsLocked= ", true);
    wisp::AppendProperty(out, in, "Team= ", looper->Team());
    wisp::AppendProperty(out, in, "Thread= ", looper->Thread());
}

void Inspect_BApplication(BString& out, BApplication* application, long indent,
                          const char* prefix) {
    if (!wisp::BeginInspection(out, kApplicationFrame, application, indent, prefix)) return;
    const long level = indent + 1;  // what the sub-formatters get, as passed
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    if (!application->IsLocked()) {
        // The name is BLooper here too, since the lock is the one that the application inherits
        // from its looper base.
        wisp::AppendLockRequired(out, in, "BLooper");
        return;
    }
    app_info info;
    // The info is read only on success.
    const status_t status = application->GetAppInfo(&info);
    if (status == B_OK) {
        Inspect_Struct_app_info(out, &info, level, "GetAppInfo: ");
    } else {
        // The failure line stands at the header's level, while a successful result goes one
        // deeper. Either way the dump continues with the properties below, which do not depend on
        // this query.
        wisp::AppendFailure(out, indent, "GetAppInfo: failed, ", status);
    }
    wisp::AppendBoolProperty(out, in, "IsLaunching= ", application->IsLaunching());
    wisp::AppendBoolProperty(out, in, "IsCursorHidden= ", application->IsCursorHidden());
    wisp::AppendProperty(out, in, "CountWindows= ", application->CountWindows());
}

WISP_TRACE_OBJECT_OVERLOAD(BHandler, Inspect_BHandler)
WISP_TRACE_OBJECT_OVERLOAD(BLooper, Inspect_BLooper)
WISP_TRACE_OBJECT_OVERLOAD(BApplication, Inspect_BApplication)
