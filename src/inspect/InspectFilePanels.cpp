// The inspector of open and save panels.
#include <wisp/ApplicationKit.h>
#include <wisp/Enums.h>
#include <wisp/StorageKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/StorageKitText.h"

namespace {

// StorageFrame needs just the type name; the frame is made at compile time.
constexpr wisp::Frame kFilePanelFrame = wisp::StorageFrame("BFilePanel");

}  // namespace

// Shows the panel's mode, its two visibility settings and the messenger that it reports to,
// without changing the panel.
void Inspect_BFilePanel(BString& out, const BFilePanel* panel, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kFilePanelFrame, panel, indent, prefix)) return;
    const BString in = wisp::PropertyIndentation(indent);
    Inspect_Enum_file_panel_mode(out, panel->PanelMode(), indent + 1, "PanelMode: ");
    wisp::AppendBoolProperty(out, in, "HidesWhenDone= ", panel->HidesWhenDone());
    // The messenger comes back by value, while its inspector takes a pointer; the local copy lives
    // until that dump is written.
    BMessenger target = panel->Messenger();
    Inspect_BMessenger(out, &target, indent + 1, "GetMessenger: ");
    wisp::AppendBoolProperty(out, in, "IsShowing= ", panel->IsShowing());
}

WISP_TRACE_OBJECT_OVERLOAD(BFilePanel, Inspect_BFilePanel)
