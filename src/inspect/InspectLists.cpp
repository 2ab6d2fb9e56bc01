// The inspectors of list views, outline list views and list items, and their object traces.
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"
#include "inspect/InterfaceProperties.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// Dumps list views and list items as indented text, each inspector reading one object through its
// accessors after BeginInspection has let it pass. A list view shows its counts, messages and
// selection type but does not walk its items. A single item is dumped by its own inspector, and an
// outline list view gets no more than its header. The registrations at the end connect the three
// types to object traces.
constexpr Frame kListViewFrame{"BListView", HeaderKind::kObject, NullLine::kFullStop,
                               Discipline::kTestFirst};
constexpr Frame kOutlineListViewFrame{"BOutlineListView", HeaderKind::kObject, NullLine::kFullStop,
                                      Discipline::kTestFirst};
constexpr Frame kListItemFrame{"BListItem", HeaderKind::kObject, NullLine::kFullStop,
                               Discipline::kTestFirst};

// Every type but the multiple-selection list reads as a single-selection list.
const char* ListTypeName(list_view_type type) {
    // Both results are string literals, so the caller may keep the pointer.
    return type == B_MULTIPLE_SELECTION_LIST ? "B_MULTIPLE_SELECTION_LIST"
                                             : "B_SINGLE_SELECTION_LIST";
}

}  // namespace

void Inspect_BListView(BString& out, BListView* view, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kListViewFrame, view, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "CountItems= ", view->CountItems());
    wisp::AppendBoolProperty(out, in, "IsEmpty= ", view->IsEmpty());
    // The message stays the view's and is not freed here. The helper gets the header's own level
    // beside the ready indentation, not indent + 1.
    wisp::AppendMessageProperty(out, in, indent, "InvocationMessage: ", view->InvocationMessage());
    wisp::AppendProperty(out, in, "ListType= ", ListTypeName(view->ListType()));
    wisp::AppendMessageProperty(out, in, indent, "SelectionMessage: ", view->SelectionMessage());
}

// Nothing is read from the view, so the result of BeginInspection can be dropped. An outline list
// view is also a BListView: Inspect_BListView accepts it when counts and messages are wanted.
void Inspect_BOutlineListView(BString& out, BOutlineListView* view, long indent,
                              const char* prefix) {
    // The header line is the whole dump.
    wisp::BeginInspection(out, kOutlineListViewFrame, view, indent, prefix);
}

void Inspect_BListItem(BString& out, BListItem* item, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kListItemFrame, item, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendProperty(out, in, "OutlineLevel= ", item->OutlineLevel());
    wisp::AppendBoolProperty(out, in, "IsSelected= ", item->IsSelected());
    wisp::AppendBoolProperty(out, in, "IsEnabled= ", item->IsEnabled());
    wisp::AppendBoolProperty(out, in, "IsExpanded= ", item->IsExpanded());
    // Height and width are the values stored in the item. Reading them measures nothing: the
    // platform sets them when the item is updated for its view.
    wisp::AppendProperty(out, in, "Height= ", item->Height());
    wisp::AppendProperty(out, in, "Width= ", item->Width());
}

WISP_TRACE_OBJECT_OVERLOAD(BListView, Inspect_BListView)
WISP_TRACE_OBJECT_OVERLOAD(BOutlineListView, Inspect_BOutlineListView)
WISP_TRACE_OBJECT_OVERLOAD(BListItem, Inspect_BListItem)
