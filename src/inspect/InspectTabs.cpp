// The inspectors of tabs and tab views, and their object traces.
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
constexpr Frame kTabFrame{"BTab", HeaderKind::kObject, NullLine::kFullStop,
                          Discipline::kHeaderFirst};
// For a NULL tab view at level 0 this frame gives the header at level 0 and "The BTabView was
// NULL." at level 1.
constexpr Frame kTabViewFrame{"BTabView", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kHeaderFirst};

}  // namespace

void Inspect_BTab(BString& out, BTab* tab, long indent, const char* prefix) {
    // The header is out by now even for a NULL tab; the return only keeps the accessors from being
    // called through it.
    if (!wisp::BeginInspection(out, kTabFrame, tab, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendBoolProperty(out, in, "IsEnabled= ", tab->IsEnabled());
    wisp::AppendBoolProperty(out, in, "IsSelected= ", tab->IsSelected());
    wisp::AppendProperty(out, in, "Label= ", tab->Label());
    wisp::AppendBoolProperty(out, in, "IsFocus= ", tab->IsFocus());
    // The view is handed over with the indentation text alone, since this line is one property of
    // the tab and not a nested dump.
    wisp::AppendNameProperty(out, in, "View= ", tab->View());
}

void Inspect_BTabView(BString& out, BTabView* view, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kTabViewFrame, view, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // Only the number of tabs is shown. The tabs are not walked, so a caller who wants them must
    // run Inspect_BTab on each.
    wisp::AppendProperty(out, in, "CountTabs= ", view->CountTabs());
    wisp::AppendNameProperty(out, in, "ContainerView= ", view->ContainerView());
    // FocusTab and Selection are tab indices counted from 0, so a negative number here means that
    // there is no such tab.
    wisp::AppendProperty(out, in, "FocusTab= ", view->FocusTab());
    wisp::AppendProperty(out, in, "Selection= ", view->Selection());
    wisp::AppendProperty(out, in, "TabHeight= ", view->TabHeight());
    // The enum formatter indents by itself and so takes a level; indent + 1 lines up with `in` for
    // an indent of 0 or more.
    Inspect_Enum_button_width(out, view->TabWidth(), indent + 1, "TabWidth: ");
}

WISP_TRACE_OBJECT_OVERLOAD(BTab, Inspect_BTab)
WISP_TRACE_OBJECT_OVERLOAD(BTabView, Inspect_BTabView)
