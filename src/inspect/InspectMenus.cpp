// The inspectors of menus, menu bars, menu fields, pop-up menus and menu items, and their
// object traces.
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

// Dumps menus, menu bars, menu fields, pop-up menus and menu items as indented text. Each
// inspector shows what its own class adds and does not call the inspector of a base class, so a
// menu bar's item count, for example, comes from Inspect_BMenu on the same object. BeginInspection
// guards each of them: when it returns false, the object is not touched. The registrations at the
// end connect the five types to object traces.
constexpr Frame kMenuFrame{"BMenu", HeaderKind::kObject, NullLine::kFullStop,
                           Discipline::kTestFirst};
constexpr Frame kMenuBarFrame{"BMenuBar", HeaderKind::kObject, NullLine::kFullStop,
                              Discipline::kTestFirst};
constexpr Frame kMenuFieldFrame{"BMenuField", HeaderKind::kObject, NullLine::kFullStop,
                                Discipline::kTestFirst};
constexpr Frame kPopUpMenuFrame{"BPopUpMenu", HeaderKind::kObject, NullLine::kFullStop,
                                Discipline::kTestFirst};
// The menu item writes its header before it looks at the pointer.
constexpr Frame kMenuItemFrame{"BMenuItem", HeaderKind::kObject, NullLine::kFullStop,
                               Discipline::kHeaderFirst};

// Room for GetHexString: "0x" and eight digits.
constexpr size_t kHexSize = 12;

}  // namespace

void Inspect_BMenu(BString& out, BMenu* menu, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kMenuFrame, menu, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // Counts the menu's direct items. Neither they nor their submenus are walked.
    wisp::AppendProperty(out, in, "CountItems= ", menu->CountItems());
    wisp::AppendBoolProperty(out, in, "IsEnabled= ", menu->IsEnabled());
    wisp::AppendProperty(out, in, "MaxContentWidth= ", menu->MaxContentWidth());
    wisp::AppendBoolProperty(out, in, "IsRadioMode= ", menu->IsRadioMode());
    wisp::AppendBoolProperty(out, in, "AreTriggersEnabled= ", menu->AreTriggersEnabled());
}

void Inspect_BMenuBar(BString& out, BMenuBar* bar, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kMenuBarFrame, bar, indent, prefix)) return;
    // The border is the only property, and its inspector takes a level, so no indentation text is
    // made here.
    Inspect_Enum_menu_bar_border(out, bar->Border(), indent + 1, "Border: ");
}

void Inspect_BMenuField(BString& out, BMenuField* field, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kMenuFieldFrame, field, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // At the header's own level, one unit less than the lines below it.
    Inspect_Enum_alignment(out, field->Alignment(), indent, "Alignment: ");
    wisp::AppendProperty(out, in, "Divider= ", field->Divider());
    wisp::AppendBoolProperty(out, in, "IsEnabled= ", field->IsEnabled());
    wisp::AppendTextAsReturned(out, in, "Label= ", field->Label());
}

void Inspect_BPopUpMenu(BString& out, BPopUpMenu* menu, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kPopUpMenuFrame, menu, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    wisp::AppendBoolProperty(out, in, "AsyncAutoDestruct= ", menu->AsyncAutoDestruct());
}

void Inspect_BMenuItem(BString& out, BMenuItem* item, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kMenuItemFrame, item, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // A local copy, because the rectangle inspector takes a pointer and Frame returns a value.
    BRect frame = item->Frame();
    Inspect_BRect(out, &frame, indent + 1, "Frame: ");
    wisp::AppendBoolProperty(out, in, "IsEnabled= ", item->IsEnabled());
    wisp::AppendTextAsReturned(out, in, "Label= ", item->Label());
    wisp::AppendBoolProperty(out, in, "IsMarked= ", item->IsMarked());

    // One character as a text: a character of 0 is an empty text.
    char character[2] = {0, 0};
    // Shortcut returns the character and stores the modifier keys through the pointer. Starting
    // from 0 keeps the printed number defined whatever the call stores.
    uint32 modifiers = 0;
    character[0] = item->Shortcut(&modifiers);
    char hex[kHexSize];
    // The modifiers are printed as a hex number, not as key names. The buffer must hold the text
    // and its terminating zero: ten characters and one more, which fits the 12 bytes.
    GetHexString(hex, static_cast<long>(modifiers));
    // For a shortcut Q the line starts "Shortcut= Q, (modifiers = ". Without a shortcut character
    // nothing stands between "Shortcut= " and the comma.
    out << in << "Shortcut= " << character << ", (modifiers = " << hex << ")\n";
    // Reuses the buffer, so it must follow the shortcut's line, which still needs the old
    // character. Only the first element is ever written; the second stays 0 and ends the text.
    character[0] = item->Trigger();
    wisp::AppendProperty(out, in, "Trigger= ", static_cast<const char*>(character));
}

WISP_TRACE_OBJECT_OVERLOAD(BMenu, Inspect_BMenu)
WISP_TRACE_OBJECT_OVERLOAD(BMenuBar, Inspect_BMenuBar)
WISP_TRACE_OBJECT_OVERLOAD(BMenuField, Inspect_BMenuField)
WISP_TRACE_OBJECT_OVERLOAD(BPopUpMenu, Inspect_BPopUpMenu)
WISP_TRACE_OBJECT_OVERLOAD(BMenuItem, Inspect_BMenuItem)
