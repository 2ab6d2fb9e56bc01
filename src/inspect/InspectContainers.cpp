// The inspectors of boxes and scroll views, and their object traces. A box's label view is
// dumped through the view inspector, a scroll view's bars through the scroll bar's.
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

constexpr Frame kBoxFrame{"BBox", HeaderKind::kObject, NullLine::kFullStop, Discipline::kTestFirst};
constexpr Frame kScrollViewFrame{"BScrollView", HeaderKind::kObject, NullLine::kFullStop,
                                 Discipline::kTestFirst};

}  // namespace

void Inspect_BBox(BString& out, BBox* box, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kBoxFrame, box, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    Inspect_Enum_border_style(out, box->Border(), indent + 1, "Border: ");
    wisp::AppendProperty(out, in, "Label= ", box->Label());
    if (BView* labelView = box->LabelView())
        Inspect_BView(out, labelView, indent + 1, "LabelView: ");
    else
        wisp::AppendNullProperty(out, in, "LabelView= ");
}

void Inspect_BScrollView(BString& out, BScrollView* view, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kScrollViewFrame, view, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // A missing bar goes on as NULL: the scroll bar inspector writes its NULL lines.
    Inspect_BScrollBar(out, view->ScrollBar(B_HORIZONTAL), indent + 1, "ScrollBar(B_HORIZONTAL): ");
    Inspect_BScrollBar(out, view->ScrollBar(B_VERTICAL), indent + 1, "ScrollBar(B_VERTICAL): ");
    Inspect_Enum_border_style(out, view->Border(), indent + 1, "Border: ");
    wisp::AppendBoolProperty(out, in, "IsBorderHighlighted= ", view->IsBorderHighlighted());
}

WISP_TRACE_OBJECT_OVERLOAD(BBox, Inspect_BBox)
WISP_TRACE_OBJECT_OVERLOAD(BScrollView, Inspect_BScrollView)
