// The inspectors of scroll bars and status bars, and their object traces.
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"
#include "inspect/InterfaceProperties.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// Both write their header before they look at the pointer.
constexpr Frame kScrollBarFrame{"BScrollBar", HeaderKind::kObject, NullLine::kFullStop,
                                Discipline::kHeaderFirst};
constexpr Frame kStatusBarFrame{"BStatusBar", HeaderKind::kObject, NullLine::kFullStop,
                                Discipline::kHeaderFirst};

}  // namespace

// The scroll view inspector passes on whatever ScrollBar() returned, so a NULL bar is an ordinary
// case. BeginInspection has to stay ahead of the first accessor call.
void Inspect_BScrollBar(BString& out, BScrollBar* bar, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kScrollBarFrame, bar, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The enumeration formatter makes its own indentation from the level, so it gets indent + 1,
    // while the plain property lines share the text in.
    Inspect_Enum_orientation(out, bar->Orientation(), indent + 1, "Orientation: ");
    wisp::AppendProperty(out, in, "Proportion= ", bar->Proportion());
    // The steps go into the range's two variables, as they are after GetRange.
    float first = 0, second = 0;
    bar->GetRange(&first, &second);
    out << in << "GetRange: min=" << first << ", max=" << second << g_pNewline;
    // The range line must already be written at this point: the call overwrites both variables,
    // and a later output would show the steps as the range.
    bar->GetSteps(&first, &second);
    out << in << "GetSteps: smallStep=" << first << ", bigStep=" << second << g_pNewline;
    wisp::AppendNameProperty(out, in, "Target= ", bar->Target());
    wisp::AppendProperty(out, in, "Value= ", bar->Value());
}

void Inspect_BStatusBar(BString& out, BStatusBar* bar, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kStatusBarFrame, bar, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "Label= ", bar->Label());
    wisp::AppendProperty(out, in, "TrailingLabel= ", bar->TrailingLabel());
    // BarColor() returns a value, but the formatter wants a pointer. The local copy gives it an
    // address that stays valid until the line is written.
    rgb_color color = bar->BarColor();
    Inspect_Struct_rgb_color(out, &color, indent + 1, "BarColor: ");
    wisp::AppendProperty(out, in, "BarHeight= ", bar->BarHeight());
    wisp::AppendProperty(out, in, "MaxValue= ", bar->MaxValue());
    wisp::AppendProperty(out, in, "CurrentValue= ", bar->CurrentValue());
    wisp::AppendProperty(out, in, "Text= ", bar->Text());
    wisp::AppendProperty(out, in, "TrailingText= ", bar->TrailingText());
}

WISP_TRACE_OBJECT_OVERLOAD(BScrollBar, Inspect_BScrollBar)
WISP_TRACE_OBJECT_OVERLOAD(BStatusBar, Inspect_BStatusBar)
