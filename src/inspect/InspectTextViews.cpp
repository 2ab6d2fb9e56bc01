// The inspectors of text views, text controls and string views, and their object traces.
#include <wisp/ApplicationKit.h>
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::NullLine;

// Inspect_BTextControl uses this formatter for its inner view too. For a NULL view the label
// "TextView: " does not appear, because a test-first frame writes its NULL line without the
// prefix.
constexpr Frame kTextViewFrame{"BTextView", HeaderKind::kObject, NullLine::kFullStop,
                               Discipline::kTestFirst};
// These two write their header before they look at the pointer.
constexpr Frame kTextControlFrame{"BTextControl", HeaderKind::kObject, NullLine::kFullStop,
                                  Discipline::kHeaderFirst};
constexpr Frame kStringViewFrame{"BStringView", HeaderKind::kObject, NullLine::kFullStop,
                                 Discipline::kHeaderFirst};

}  // namespace

void Inspect_BTextView(BString& out, BTextView* view, long indent, const char* prefix) {
    // A NULL view ends here with its line written; everything below calls through the pointer.
    if (!wisp::BeginInspection(out, kTextViewFrame, view, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));

    // GetSelection answers through its two pointers. Equal offsets mean that nothing is selected
    // and give the position of the caret.
    int32 start = 0, finish = 0;
    view->GetSelection(&start, &finish);
    // Written out by hand because two values share one line, which the property helpers, with one
    // value each, do not offer.
    out << in << "GetSelection: start=" << start << ", finish=" << finish << g_pNewline;
    wisp::AppendProperty(out, in, "CountLines= ", view->CountLines());
    // Lines are numbered from 0, so in a text of 3 lines the caret on the last one gives 2.
    wisp::AppendProperty(out, in, "CurrentLine= ", view->CurrentLine());
    wisp::AppendBoolProperty(out, in, "IsTypingHidden= ", view->IsTypingHidden());
    wisp::AppendBoolProperty(out, in, "IsEditable= ", view->IsEditable());
    wisp::AppendBoolProperty(out, in, "IsResizable= ", view->IsResizable());
    wisp::AppendBoolProperty(out, in, "IsSelectable= ", view->IsSelectable());
    // The enum and rectangle formatters build their own indentation from a level, so they get
    // indent + 1 where the property helpers get `in`.
    Inspect_Enum_alignment(out, view->Alignment(), indent + 1, "Alignment: ");
    wisp::AppendBoolProperty(out, in, "DoesAutoindent= ", view->DoesAutoindent());
    Inspect_Enum_color_space(out, view->ColorSpace(), indent + 1, "ColorSpace: ");
    wisp::AppendProperty(out, in, "MaxBytes= ", view->MaxBytes());
    wisp::AppendBoolProperty(out, in, "IsStylable= ", view->IsStylable());
    wisp::AppendProperty(out, in, "TabWidth= ", view->TabWidth());
    // The rectangle comes back by value; the local gives the formatter an address to read from.
    BRect textRect = view->TextRect();
    Inspect_BRect(out, &textRect, indent + 1, "TextRect:");
    wisp::AppendBoolProperty(out, in, "DoesWordWrap= ", view->DoesWordWrap());
    // The length is in bytes, so a character of several bytes in UTF-8 counts more than once. The
    // text itself is not printed by this inspector.
    wisp::AppendProperty(out, in, "TextLength= ", view->TextLength());
    wisp::AppendBoolProperty(out, in, "DoesUndo= ", view->DoesUndo());
    bool isRedo = false;
    // This call also fills isRedo, so it has to stay ahead of the line that prints the flag.
    Inspect_Enum_undo_state(out, view->UndoState(&isRedo), indent + 1, "UndoState: ");
    wisp::AppendBoolProperty(out, in, "UndoState: isRedo= ", isRedo);
}

void Inspect_BTextControl(BString& out, BTextControl* control, long indent, const char* prefix) {
    // For a NULL control the header and the NULL line are both out before this returns.
    if (!wisp::BeginInspection(out, kTextControlFrame, control, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));

    alignment forLabel = B_ALIGN_LEFT, forText = B_ALIGN_LEFT;
    // One call fills both alignments, for the label and for the text; each then gets its own line,
    // told apart by the prefix.
    control->GetAlignment(&forLabel, &forText);
    Inspect_Enum_alignment(out, forLabel, indent + 1, "GetAlignment: forLabel ");
    Inspect_Enum_alignment(out, forText, indent + 1, "GetAlignment: forText ");
    wisp::AppendProperty(out, in, "Divider= ", control->Divider());
    // No label line of its own: the message's header row stands two levels deeper.
    Inspect_BMessage(out, control->ModificationMessage(), indent + 2, "", 1, 1);
    // This is the control's own text. It is the only place in this dump where the content shows,
    // as the nested text view below reports just a length.
    wisp::AppendProperty(out, in, "Text= ", control->Text());
    // A full nested dump: for a control at level 0 the text view's header stands at level 1 and
    // its properties at level 2. Anything added to Inspect_BTextView therefore appears in each
    // control's dump as well.
    Inspect_BTextView(out, control->TextView(), indent + 1, "TextView: ");
}

void Inspect_BStringView(BString& out, BStringView* view, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kStringViewFrame, view, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The label has no value of its own: the alignment's line follows on the same line,
    // with its own indentation and label.
    out << in << "Alignment= ";
    Inspect_Enum_alignment(out, view->Alignment(), indent + 1, "Alignment: ");
    // A NULL text prints as "NULL", an empty one as the bare label, so the two can be told apart
    // in the dump.
    wisp::AppendProperty(out, in, "Text= ", view->Text());
}

WISP_TRACE_OBJECT_OVERLOAD(BTextView, Inspect_BTextView)
WISP_TRACE_OBJECT_OVERLOAD(BTextControl, Inspect_BTextControl)
WISP_TRACE_OBJECT_OVERLOAD(BStringView, Inspect_BStringView)
