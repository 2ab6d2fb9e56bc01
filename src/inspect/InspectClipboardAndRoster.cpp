// The inspectors of the clipboard and the roster, the two application-kit objects that hand
// out data messages, and their object traces.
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

constexpr Frame kClipboardFrame{"BClipboard", HeaderKind::kObject, NullLine::kPlain,
                                Discipline::kHeaderFirst};
constexpr Frame kRosterFrame{"BRoster", HeaderKind::kObject, NullLine::kPlain,
                             Discipline::kHeaderFirst};

// How many recent documents and folders the roster is asked for.
constexpr int32 kRecentCount = 10;

}  // namespace

void Inspect_BClipboard(BString& out, BClipboard* clipboard, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kClipboardFrame, clipboard, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    if (!clipboard->IsLocked()) {
        wisp::AppendLockRequired(out, in, "BClipboard");
        return;
    }
    wisp::AppendMessage(out, in, "Data: ", clipboard->Data(), indent + 2);
    wisp::AppendProperty(out, in, "LocalCount= ", clipboard->LocalCount());
    wisp::AppendProperty(out, in, "SystemCount= ", clipboard->SystemCount());
    wisp::AppendBoolProperty(out, in, "IsLocked= ", true);
    wisp::AppendProperty(out, in, "Name= ", clipboard->Name());
}

void Inspect_BRoster(BString& out, BRoster* roster, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kRosterFrame, roster, indent, prefix)) return;
    const long level = indent + 1;  // what the sub-formatters get, as passed
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    app_info info;
    const status_t status = roster->GetActiveAppInfo(&info);
    if (status == B_OK) {
        Inspect_Struct_app_info(out, &info, level, "GetActiveAppInfo: ");
    } else {
        wisp::AppendFailure(out, indent, "GetActivateAppInfo: failed, ", status);
    }
    // One message for both lists: the folders are added after the documents.
    BMessage recent;
    roster->GetRecentDocuments(&recent, kRecentCount, nullptr, nullptr);
    wisp::AppendMessage(out, in, "GetRecentDocuments: ", &recent, indent + 2);
    roster->GetRecentFolders(&recent, kRecentCount, nullptr);
    wisp::AppendMessage(out, in, "GetRecentFolders: ", &recent, indent + 2);
}

WISP_TRACE_OBJECT_OVERLOAD(BClipboard, Inspect_BClipboard)
WISP_TRACE_OBJECT_OVERLOAD(BRoster, Inspect_BRoster)
