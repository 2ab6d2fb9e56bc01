// The inspectors of the generic control, buttons, check boxes, colour controls and picture
// buttons, and their object traces (a radio button is traced through the control's).
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"
#include "inspect/InterfaceProperties.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::Named;
using wisp::NullLine;

// The five frames of this file test first, unlike the header-first frames of the scroll bar and
// the status bar; apart from the type name they are alike.
constexpr Frame kControlFrame{"BControl", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kTestFirst};
constexpr Frame kButtonFrame{"BButton", HeaderKind::kObject, NullLine::kFullStop,
                             Discipline::kTestFirst};
constexpr Frame kCheckBoxFrame{"BCheckBox", HeaderKind::kObject, NullLine::kFullStop,
                               Discipline::kTestFirst};
constexpr Frame kColorControlFrame{"BColorControl", HeaderKind::kObject, NullLine::kFullStop,
                                   Discipline::kTestFirst};
constexpr Frame kPictureButtonFrame{"BPictureButton", HeaderKind::kObject, NullLine::kFullStop,
                                    Discipline::kTestFirst};

// What follows the number on the value line; other values have no suffix.
constexpr Named<int32> kControlValueSuffixes[] = {
    {B_CONTROL_OFF, " (B_CONTROL_OFF)"},
    {B_CONTROL_ON, " (B_CONTROL_ON)"},
};

// Searched by value, one name per behavior. The texts carry no comma, since the name found is the
// whole value of its line and not part of a flag list.
constexpr Named<uint32> kPictureButtonBehaviors[] = {
    {B_ONE_STATE_BUTTON, "B_ONE_STATE_BUTTON"},
    {B_TWO_STATE_BUTTON, "B_TWO_STATE_BUTTON"},
};

}  // namespace

// It also serves the radio button trace at the end of the file, so it must keep to what BControl
// itself offers and not assume a more derived type.
void Inspect_BControl(BString& out, BControl* control, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kControlFrame, control, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendBoolProperty(out, in, "IsEnabled= ", control->IsEnabled());
    wisp::AppendTextAsReturned(out, in, "Label= ", control->Label());
    // Read once, so that the number and the suffix on the line are sure to describe the same
    // state.
    const int32 value = control->Value();
    const char* suffix = wisp::FindName(kControlValueSuffixes, value);
    BString valueText;
    // The value 1 becomes "1 (B_CONTROL_ON)"; a value without a row, such as 5, stays "5". The
    // blank belongs to the suffix, so nothing trails the bare number. The empty text stands in
    // because a null pointer must not be streamed.
    valueText << value << (suffix != nullptr ? suffix : "");
    wisp::AppendProperty(out, in, "Value= ", valueText);
}

// Adds just the default state. The control's dump is not called from here, so label, value and
// enabled state do not appear under a button.
void Inspect_BButton(BString& out, BButton* button, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kButtonFrame, button, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendBoolProperty(out, in, "IsDefault= ", button->IsDefault());
}

// The result of BeginInspection can be dropped here, since no accessor is called on the check box
// afterwards. A property added later would need the early return that the other inspectors have.
void Inspect_BCheckBox(BString& out, BCheckBox* checkBox, long indent, const char* prefix) {
    // The header line is the whole dump.
    wisp::BeginInspection(out, kCheckBoxFrame, checkBox, indent, prefix);
}

void Inspect_BColorControl(BString& out, BColorControl* control, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kColorControlFrame, control, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "CellSize= ", control->CellSize());
    // One unit deeper than the line above it.
    Inspect_Enum_color_control_layout(out, control->Layout(), indent + 2, "Layout: ");
}

void Inspect_BPictureButton(BString& out, BPictureButton* button, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kPictureButtonFrame, button, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The lookup gives a null pointer for a behavior outside the table; the next line turns that
    // into "unknown", so the property always gets a real text.
    const char* behavior = wisp::FindName(kPictureButtonBehaviors, button->Behavior());
    wisp::AppendProperty(out, in, "Behavior= ", behavior != nullptr ? behavior : "unknown");
}

WISP_TRACE_OBJECT_OVERLOAD(BControl, Inspect_BControl)
WISP_TRACE_OBJECT_OVERLOAD(BButton, Inspect_BButton)
WISP_TRACE_OBJECT_OVERLOAD(BCheckBox, Inspect_BCheckBox)
WISP_TRACE_OBJECT_OVERLOAD(BColorControl, Inspect_BColorControl)
WISP_TRACE_OBJECT_OVERLOAD(BPictureButton, Inspect_BPictureButton)
// There is no radio-button inspector: the control's dump, under the radio button's heading.
WISP_DEFINE_TRACE_OBJECT(BRadioButton*, "Inspecting a BRadioButton:\n", Inspect_BControl, 0, "\n")
