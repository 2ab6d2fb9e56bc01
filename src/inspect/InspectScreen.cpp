// The screen's inspector and its object trace: validity, colour space, frame, the card's
// identity and display mode (or why they could not be had), id, desktop colour and power
// states.
#include <wisp/Codes.h>
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::FlagName;
using wisp::Named;

// The screen writes its header before it looks at the pointer.
constexpr wisp::Frame kScreenFrame{"BScreen", wisp::HeaderKind::kObject, wisp::NullLine::kFullStop,
                                   wisp::Discipline::kHeaderFirst};

constexpr Named<uint32> kPowerStates[] = {
    {B_DPMS_ON, "B_DPMS_ON"},
    {B_DPMS_STAND_BY, "B_DPMS_STAND_BY"},
    {B_DPMS_SUSPEND, "B_DPMS_SUSPEND"},
    {B_DPMS_OFF, "B_DPMS_OFF"},
};

constexpr FlagName kPowerCapabilities[] = {
    {B_DPMS_ON, "B_DPMS_ON, "},
    {B_DPMS_STAND_BY, "B_DPMS_STAND_BY, "},
    {B_DPMS_SUSPEND, "B_DPMS_SUSPEND, "},
    {B_DPMS_OFF, "B_DPMS_OFF, "},
};

}  // namespace

void Inspect_BScreen(BString& out, BScreen* screen, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kScreenFrame, screen, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    const long nested = indent + 1;

    // The two validity lines are worded differently; an invalid screen shows nothing more.
    if (!screen->IsValid()) {
        out << in << "IsValid: false.\n";
        return;
    }
    wisp::AppendBoolProperty(out, in, "IsValid= ", true);
    Inspect_Enum_color_space(out, screen->ColorSpace(), nested, "ColorSpace: ");
    BRect frame = screen->Frame();
    Inspect_BRect(out, &frame, nested, "Frame: ");

    accelerant_device_info info = {};
    status_t status = screen->GetDeviceInfo(&info);
    if (status == B_OK)
        Inspect_Struct_accelerant_device_info(out, &info, nested, "GetDeviceInfo: ");
    else
        wisp::AppendFailure(out, indent, "GetDeviceInfo: failed, ", status);
    display_mode mode = {};
    status = screen->GetMode(&mode);
    if (status == B_OK)
        Inspect_Struct_display_mode(out, &mode, nested, "GetMode: ");
    else
        wisp::AppendFailure(out, indent, "GetMode: failed, ", status);

    wisp::AppendProperty(out, in, "ID= ", screen->ID().id);
    rgb_color desktop = screen->DesktopColor();
    Inspect_Struct_rgb_color(out, &desktop, nested, "DesktopColor: ");

    // The state's name when it is one of the four, nothing otherwise; no comma is removed.
    const uint32 state = screen->DPMSState();
    const char* stateName = wisp::FindName(kPowerStates, state);
    BString stateText;
    stateText << state << "), " << (stateName != nullptr ? stateName : "");
    wisp::AppendProperty(out, in, "DPMSState= (", stateText);
    wisp::AppendFlagList(out, in, "DPMSCapabilites= (", screen->DPMSCapabilites(), "), ",
                         kPowerCapabilities);
}

WISP_TRACE_OBJECT_OVERLOAD(BScreen, Inspect_BScreen)
