// The window and view inspectors, the view tree lines they share, and their object traces.
#include <wisp/ApplicationKit.h>
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>
#include <wisp/Trace.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"
#include "inspect/LineWriter.h"

namespace {

using wisp::Discipline;
using wisp::FlagName;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// Writes text dumps of windows and views. A window dump is one fixed sequence and needs the window
// locked by its caller; a view dump walks a table and writes the rows whose bit is set in a
// selection word read from the control area. Both print view trees through the same recursive
// function, which goes from a view to its children and from each child to its next sibling. A row
// gets its view and its output through a ViewLine, so a new view property needs only a row with a
// free bit.
constexpr Frame kWindowFrame{"BWindow", HeaderKind::kObject, NullLine::kFullStop,
                             Discipline::kTestFirst};
constexpr Frame kViewFrame{"BView", HeaderKind::kObject, NullLine::kFullStop,
                           Discipline::kTestFirst};

constexpr size_t kHexSize = 20;
// " (ptr=", a pointer, ", has ", a count and " children)\n", with room to spare.
constexpr size_t kTreeLineSize = 96;

// ---- Window ----------------------------------------------------------------------------

constexpr FlagName kWindowFlagNames[] = {
    {B_NOT_MOVABLE, "B_NOT_MOVABLE,"},
    {B_NOT_CLOSABLE, "B_NOT_CLOSABLE,"},
    {B_NOT_ZOOMABLE, "B_NOT_ZOOMABLE,"},
    {B_NOT_MINIMIZABLE, "B_NOT_MINIMIZABLE,"},
    {B_NOT_RESIZABLE, "B_NOT_RESIZABLE,"},
    {B_NOT_H_RESIZABLE, "B_NOT_H_RESIZABLE,"},
    {B_NOT_V_RESIZABLE, "B_NOT_V_RESIZABLE,"},
    {B_AVOID_FRONT, "B_AVOID_FRONT,"},
    {B_AVOID_FOCUS, "B_AVOID_FOCUS,"},
    {B_WILL_ACCEPT_FIRST_CLICK, "B_WILL_ACCEPT_FIRST_CLICK,"},
    {B_OUTLINE_RESIZE, "B_OUTLINE_RESIZE,"},
    {B_NO_WORKSPACE_ACTIVATION, "B_NO_WORKSPACE_ACTIVATION,"},
    {B_NOT_ANCHORED_ON_ACTIVATE, "B_NOT_ANCHORED_ON_ACTIVATE,"},
    {B_ASYNCHRONOUS_CONTROLS, "B_ASYNCHRONOUS_CONTROLS,"},
    {B_QUIT_ON_WINDOW_CLOSE, "B_QUIT_ON_WINDOW_CLOSE,"},
};

// ---- View --------------------------------------------------------------------------------

constexpr FlagName kEventMaskNames[] = {
    {B_POINTER_EVENTS, "B_POINTER_EVENTS, "},
    {B_KEYBOARD_EVENTS, "B_KEYBOARD_EVENTS, "},
};

// Each name carries its own separator, here a comma and a blank, while the window's names end in a
// bare comma.
constexpr FlagName kViewFlagNames[] = {
    {B_FULL_UPDATE_ON_RESIZE, "B_FULL_UPDATE_ON_RESIZE, "},
    {B_WILL_DRAW, "B_WILL_DRAW, "},
    {B_PULSE_NEEDED, "B_PULSE_NEEDED, "},
    {B_NAVIGABLE_JUMP, "B_NAVIGABLE_JUMP, "},
    {B_FRAME_EVENTS, "B_FRAME_EVENTS, "},
    {B_NAVIGABLE, "B_NAVIGABLE, "},
    {B_SUBPIXEL_PRECISE, "B_SUBPIXEL_PRECISE, "},
    {B_DRAW_ON_CHILDREN, "B_DRAW_ON_CHILDREN, "},
    {B_INPUT_METHOD_AWARE, "B_INPUT_METHOD_AWARE, "},
};

// Where one property line of a view dump goes: the property level's indentation, and the
// view's own level (nested inspectors are called one deeper unless their row says otherwise).
struct ViewLine {
    // out and in are references, in to a local of Inspect_BView, so a ViewLine must not outlive
    // the call that built it.
    BString& out;
    BView* view;
    const BString& in;
    long indent;
};

// One row of the view dump: the selection bit and how its property is written.
struct ViewProperty {
    uint32 bit;
    // A plain function pointer: the lambdas in the table can capture nothing and must reach
    // everything through line.
    void (*write)(const ViewLine& line);
};

// The colour is taken by value because the inspector wants an address, and an accessor's result is
// a temporary that has none. WritePoint and WriteRect exist for the same reason.
void WriteColor(const ViewLine& line, rgb_color color, const char* label) {
    Inspect_Struct_rgb_color(line.out, &color, line.indent + 1, label);
}

void WritePoint(const ViewLine& line, BPoint point, const char* label) {
    Inspect_BPoint(line.out, &point, line.indent + 1, label);
}

void WriteRect(const ViewLine& line, BRect rect, const char* label) {
    Inspect_BRect(line.out, &rect, line.indent + 1, label);
}

// The rows in the order their lines are written.
constexpr ViewProperty kViewProperties[] = {
    {0x00000001, [](const ViewLine& l) { WriteRect(l, l.view->Bounds(), "Bounds: "); }},
    {0x00800000,
     [](const ViewLine& l) {
         wisp::AppendProperty(l.out, l.in, "CountChildren= ", l.view->CountChildren());
     }},
    {0x00400000,
     [](const ViewLine& l) {
         l.out << l.in << "Heirerarchy of BViews:\n";
         // The view itself is the root of its tree, so it is always numbered 1; indent + 2 puts it
         // one level below the heading.
         ShowViewHeirerarchy(l.out, l.view, l.indent + 2, 1);
     }},
    {0x00040000,
     [](const ViewLine& l) {
         Inspect_Enum_drawing_mode(l.out, l.view->DrawingMode(), l.indent + 1, "DrawingMode: ");
     }},
    {0x01000000,
     [](const ViewLine& l) {
         wisp::AppendFlagList(l.out, l.in, "EventMask= [", l.view->EventMask(), "], ",
                              kEventMaskNames);
     }},
    {0x00000002,
     [](const ViewLine& l) {
         wisp::AppendFlagList(l.out, l.in, "Flags= [", l.view->Flags(), "], ", kViewFlagNames);
     }},
    {0x00000004, [](const ViewLine& l) { WriteRect(l, l.view->Frame(), "Frame: "); }},
    {0x00100000,
     [](const ViewLine& l) {
         BFont font;
         l.view->GetFont(&font);
         Inspect_BFont(l.out, &font, l.indent + 1, "GetFont: ");
     }},
    {0x00000200,
     [](const ViewLine& l) {
         // Set to zero first, so that the line never prints indeterminate values.
         float width = 0, height = 0;
         l.view->GetPreferredSize(&width, &height);
         l.out << l.in << "GetPreferredSize: width= " << width << ", height= " << height
               << g_pNewline;
     }},
    {0x00008000, [](const ViewLine& l) { WriteColor(l, l.view->HighColor(), "HighColor: "); }},
    {0x00010000, [](const ViewLine& l) { WriteColor(l, l.view->LowColor(), "LowColor: "); }},
    {0x00020000, [](const ViewLine& l) { WriteColor(l, l.view->ViewColor(), "ViewColor: "); }},
    {0x00000008,
     [](const ViewLine& l) {
         wisp::AppendBoolProperty(l.out, l.in, "IsFocus: ", l.view->IsFocus());
     }},
    {0x00000010,
     [](const ViewLine& l) {
         wisp::AppendBoolProperty(l.out, l.in, "IsHidden: ", l.view->IsHidden());
     }},
    {0x00000020,
     [](const ViewLine& l) {
         wisp::AppendBoolProperty(l.out, l.in, "IsPrinting: ", l.view->IsPrinting());
     }},
    {0x00000400,
     [](const ViewLine& l) {
         Inspect_Enum_cap_mode(l.out, l.view->LineCapMode(), l.indent + 1, "LineCapMode: ");
     }},
    {0x00000800,
     [](const ViewLine& l) {
         Inspect_Enum_join_mode(l.out, l.view->LineJoinMode(), l.indent + 1, "LineJoinMode: ");
     }},
    {0x00001000,
     [](const ViewLine& l) {
         // Kept in a local so that the number printed and the number compared are the same. The
         // constant's name follows only on exact equality: 10 gets it, 10.5 does not.
         const float limit = l.view->LineMiterLimit();
         l.out << l.in << "LineMiterLimit= " << limit;
         if (limit == 10.0f) l.out << ",  B_DEFAULT_MITER_LIMIT";
         l.out << g_pNewline;
     }},
    {0x02000000,
     [](const ViewLine& l) {
         BView* parent = l.view->Parent();
         l.out << l.in << "Parent= ";
         // A parent without a name appends nothing, as the text buffer does for NULL.
         if (parent != NULL)
             l.out << parent->Name();
         else
             l.out << "NULL";
         l.out << g_pNewline;
     }},
    {0x00002000, [](const ViewLine& l) { WritePoint(l, l.view->PenLocation(), "PenLocation: "); }},
    {0x00004000,
     [](const ViewLine& l) { wisp::AppendProperty(l.out, l.in, "PenSize= ", l.view->PenSize()); }},
    {0x00000040, [](const ViewLine& l) { WritePoint(l, l.view->Origin(), "Origin: "); }},
    {0x40000000,
     [](const ViewLine& l) {
         // A line of indentation alone, which sets the base class section apart from the
         // properties above.
         l.out << l.in << g_pNewline;
         // At the view's own level, not one deeper.
         Inspect_BHandler(l.out, l.view, l.indent, "  + BView baseclass ");
     }},
};

// The view selection word: category 40's event mask, written by the viewer. Read once per
// dump, relaxed like every other read of the control area.
uint32 ViewSelection() {
    return CAM.data.load(std::memory_order_relaxed)
        ->masks[wisp::kViewSelectionCategory]
        .load(std::memory_order_relaxed);
}

}  // namespace

// Writes the view's line, then its whole subtree before returning to the caller's next sibling.
// depth grows by one per generation, while index is the view's position among its siblings,
// counted from 1. A view with two children gives "[1] ..." and, one level deeper, "[1] ..." and
// "[2] ...". A NULL view writes nothing, and recursion ends at a view without a first child.
void ShowViewHeirerarchy(BString& out, BView* view, long depth, long index) {
    if (view == NULL) return;
    BView* child = view->ChildAt(0);
    const int32 count = view->CountChildren();
    char hex[kHexSize];
    const int hexLength = GetHexString(hex, view);
    wisp::AppendIndentation(out, depth);
    // The parts around the name have a bounded length: each is built whole, then appended.
    char text[kTreeLineSize];
    wisp::LineWriter line(text, sizeof(text));
    // AppendTo also sets the writer back to the buffer's start, so the same buffer serves the part
    // after the name.
    line.Text("[").Signed(index).Text("] ").AppendTo(out);
    // Goes straight to out, since a name has no length limit here and the line buffer would cut a
    // long one.
    out << view->Name();
    // At most 54 characters: 6 for " (ptr=", 20 for the pointer, 6 for ", has ", 11 for a 32-bit
    // count and 11 for the ending. Only a count of 1 takes the singular; 0 is written as "0
    // children".
    line.Text(" (ptr=")
        .Text(hex, static_cast<size_t>(hexLength))
        .Text(", has ")
        .Signed(count)
        .Text(count == 1 ? " child)\n" : " children)\n")
        .AppendTo(out);
    for (long i = 1; child != NULL; child = child->NextSibling(), i++)
        ShowViewHeirerarchy(out, child, depth + 1, i);
}

// After the frame test and the lock test the lines follow in a fixed order, with no selection word
// as for views.
void Inspect_BWindow(BString& out, BWindow* window, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kWindowFrame, window, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The caller holds the lock while it traces; the inspector never takes it.
    if (!window->IsLocked()) {
        // IsLocked asks about the calling thread, so a lock held by another thread ends the dump
        // here too, before any property is read.
        out << in << "you must lock the BLooper before Wisp can continue!\n";
        return;
    }

    wisp::AppendBoolProperty(out, in, "IsActive= ", window->IsActive());
    BRect bounds = window->Bounds();
    Inspect_BRect(out, &bounds, indent + 1, "Bounds: ");
    BRect frame = window->Frame();
    Inspect_BRect(out, &frame, indent + 1, "Frame: ");
    wisp::AppendProperty(out, in, "CountChildren= ", window->CountChildren());
    out << in << "Heirerarchy of BViews:\n";
    // A window can have several top-level views. They are numbered here from 1, as the recursion
    // numbers children, and each starts a tree of its own.
    long index = 1;
    for (BView* view = window->ChildAt(0); view != NULL; view = view->NextSibling())
        ShowViewHeirerarchy(out, view, indent + 2, index++);
    wisp::AppendBoolProperty(out, in, "IsFront= ", window->IsFront());
    wisp::AppendBoolProperty(out, in, "IsFloating= ", window->IsFloating());
    wisp::AppendBoolProperty(out, in, "IsModal= ", window->IsModal());
    wisp::AppendBoolProperty(out, in, "NeedsUpdate= ", window->NeedsUpdate());
    Inspect_Enum_window_feel(out, window->Feel(), indent + 1, "Feel: ");
    wisp::AppendFlagList(out, in, "Flags= [", window->Flags(), "], ", kWindowFlagNames);
    Inspect_Enum_window_look(out, window->Look(), indent + 1, "Look: ");
    wisp::AppendProperty(out, in, "PulseRate= ", static_cast<long long>(window->PulseRate()));
    // All four are set before the call, so the line below has defined values to print whatever the
    // call fills in.
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    out << in << "SizeLimits: minWidth=" << minWidth << ", maxWidth=" << maxWidth
        << ", minHeight=" << minHeight << ", maxHeight=" << maxHeight << g_pNewline;
    // The title as it is: a NULL title appends nothing.
    out << in << "Title= " << window->Title() << g_pNewline;
    Inspect_Enum_window_type(out, window->Type(), indent + 1, "Type: ");
    wisp::AppendProperty(out, in, "Workspaces= ", window->Workspaces());
    wisp::AppendBoolProperty(out, in, "IsHidden= ", window->IsHidden());
    wisp::AppendBoolProperty(out, in, "IsMinimized= ", window->IsMinimized());
}

// Unlike the window inspector, this one tests no lock. The selection is loaded once, before the
// first row, so a change made by the viewer during a dump takes effect in the next one and cannot
// mix two selections.
void Inspect_BView(BString& out, BView* view, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kViewFrame, view, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    const uint32 selection = ViewSelection();
    const ViewLine line{out, view, in, indent};
    // Output follows the table, not the bit values: a selection of 0x00800005 writes Bounds,
    // CountChildren and then Frame. A bit that has no row, such as 0x00000080, changes nothing,
    // and a selection of 0 writes no property at all.
    for (const ViewProperty& property : kViewProperties)
        if (selection & property.bit) property.write(line);
}

WISP_TRACE_OBJECT_OVERLOAD(BWindow, Inspect_BWindow)
WISP_TRACE_OBJECT_OVERLOAD(BView, Inspect_BView)
