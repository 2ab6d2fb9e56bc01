// The list, menu and tab inspectors: list views with and without messages, outline list
// views, list items, menus, menu bars, menu fields, pop-up menus, menu items with and without
// shortcuts, tabs and tab views, the two NULL disciplines, and their object traces.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/InspectorDump.h"
#include "support/LocalPointers.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::Dump;
using wisp_test::Header;
using wisp_test::MaskLocalPointers;
using wisp_test::PointerText;
using wisp_test::Str;

// Runs the message inspector with an empty prefix and returns just what it appends. The list view
// test puts Header("BMessage", ...) in front of this text, because the header there belongs to the
// list view's own output. As the expected text comes from the same inspector, a comparison built
// on it checks where the message dump stands and at which level, not how a message is worded.
std::string MessageDump(const BMessage* message, long indent) {
    BString out;
    Inspect_BMessage(out, message, indent, "", 1, 1);
    return Str(out);
}

// The dump starts at level 1, so three depths are visible: the header after one unit of
// indentation, the properties after two, and the message inspector's NULL line after three. The
// label "List: " appears in the header alone.
TEST(InspectListViewTest, TypeSevenWithoutMessages) {
    BListView list(BRect(0, 0, 100, 100), "list");
    // The cast makes a value that is neither of the two named list types, which reaches the
    // inspector's fallback branch rather than an exact match for single selection.
    list.SetListType(static_cast<list_view_type>(7));
    // Any type but the multiple-selection list reads as single selection; both messages
    // are NULL and get the message inspector's NULL line.
    EXPECT_SAME_TEXT("  |  " + Header("BListView", &list, "List: ") +
                         "  |    |  CountItems= 0\n"
                         "  |    |  IsEmpty= True\n"
                         "  |    |  InvocationMessage: [BMessage object, ptr=0000000000]\n"
                         "  |    |    |  The BMessage was NULL\n"
                         "  |    |  ListType= B_SINGLE_SELECTION_LIST\n"
                         "  |    |  SelectionMessage: [BMessage object, ptr=0000000000]\n"
                         "  |    |    |  The BMessage was NULL\n",
                     Dump(Inspect_BListView, &list, 1, "List: "));
}

// Takes the branches the previous test leaves out: a filled list, the multiple-selection name and
// two real messages. The messages are dumped with indent 2, one unit deeper than the property
// lines of a list inspected at level 0.
TEST(InspectListViewTest, ItemsAndBothMessages) {
    BListView list(BRect(0, 0, 100, 100), "list", B_MULTIPLE_SELECTION_LIST);
    BStringItem first("first"), second("second");
    list.AddItem(&first);
    list.AddItem(&second);
    // The list takes ownership of both messages, so they are made with new and not deleted here.
    // They differ in their code, and only the selection message carries a field, so a dump that
    // swapped the two would not match.
    BMessage* invocation = new BMessage('invk');
    BMessage* selection = new BMessage('sele');
    selection->AddString("from", "list");
    list.SetInvocationMessage(invocation);
    list.SetSelectionMessage(selection);
    EXPECT_SAME_TEXT(Header("BListView", &list, "\n") +
                         "  |  CountItems= 2\n"
                         "  |  IsEmpty= False\n"
                         "  |  InvocationMessage: " +
                         Header("BMessage", invocation) + MessageDump(invocation, 2) +
                         "  |  ListType= B_MULTIPLE_SELECTION_LIST\n"
                         "  |  SelectionMessage: " +
                         Header("BMessage", selection) + MessageDump(selection, 2),
                     Dump(Inspect_BListView, &list, 0, "\n"));
    // The items are locals declared after the list and are therefore destroyed before it. Emptying
    // the list first keeps it from holding pointers to dead items when its own destructor runs.
    list.MakeEmpty();
}

// Two items, one nested under the other, are added to show that nothing about them reaches the
// output: no count, no messages, no list type. A change that made this inspector write the list
// view's properties too would fail here.
TEST(InspectOutlineListViewTest, HeaderLineIsTheWholeDump) {
    BOutlineListView outline(BRect(0, 0, 100, 100), "outline");
    BStringItem top("top"), under("under");
    outline.AddItem(&top);
    outline.AddUnder(&under, &top);
    EXPECT_SAME_TEXT(Header("BOutlineListView", &outline, "\n"),
                     Dump(Inspect_BOutlineListView, &outline, 0, "\n"));
    // The template argument is spelled out because nullptr carries no type from which Dump could
    // deduce the class. For NULL the header and its prefix are dropped, and the single line ends
    // with a full stop.
    EXPECT_SAME_TEXT("The BOutlineListView was NULL.\n",
                     Dump<BOutlineListView>(Inspect_BOutlineListView, nullptr, 0, "\n"));
    // Both items are locals that die before the outline, so their pointers are taken out first.
    outline.MakeEmpty();
}

// The item is a BStringItem but is inspected through its base class, hence the explicit
// Dump<BListItem>. Level 2 and the collapsed state come from the constructor arguments, the
// selection from the list, the height from the measuring in AddItem and the width from SetWidth.
// The item's text, "Groceries", has no line in the dump.
TEST(InspectListItemTest, StatesAndSize) {
    BListView list(BRect(0, 0, 100, 100), "list");
    BStringItem item("Groceries", 2, false);
    list.AddItem(&item);  // measures the item in the list's font
    list.Select(0);
    // This has to follow AddItem, since measuring the item there would replace a width set
    // earlier. The dump then shows the measured height, 11.00, beside the width set by hand,
    // 42.50.
    item.SetWidth(42.5f);
    EXPECT_SAME_TEXT(Header("BListItem", &item) +
                         "  |  OutlineLevel= 2\n"
                         "  |  IsSelected= True\n"
                         "  |  IsEnabled= True\n"
                         "  |  IsExpanded= False\n"
                         "  |  Height= 11.00\n"
                         "  |  Width= 42.50\n",
                     Dump<BListItem>(Inspect_BListItem, &item));
    list.MakeEmpty();
}

// The setters move the four properties away from a new menu's defaults, so a line that printed a
// default instead of asking the menu would not match. The separator counts as an item: two
// commands and one separator give CountItems= 3. The menu deletes the items added to it.
TEST(InspectMenuTest, MenuStates) {
    BMenu menu("File");
    menu.AddItem(new BMenuItem("Open", new BMessage('open')));
    menu.AddSeparatorItem();
    menu.AddItem(new BMenuItem("Quit", new BMessage('quit')));
    menu.SetEnabled(false);
    menu.SetMaxContentWidth(120);
    menu.SetRadioMode(true);
    menu.SetTriggersEnabled(false);
    EXPECT_SAME_TEXT(Header("BMenu", &menu) +
                         "  |  CountItems= 3\n"
                         "  |  IsEnabled= False\n"
                         "  |  MaxContentWidth= 120.00\n"
                         "  |  IsRadioMode= True\n"
                         "  |  AreTriggersEnabled= False\n",
                     Dump(Inspect_BMenu, &menu));
}

// These inspectors write only what their class adds. The bar and the pop-up menu get a header and
// one line each, with none of the lines Inspect_BMenu writes, although both classes derive from
// BMenu.
TEST(InspectMenuTest, MenuBarPopUpMenuAndMenuField) {
    BMenuBar bar(BRect(0, 0, 300, 20), "menubar");
    bar.SetBorder(B_BORDER_EACH_ITEM);
    EXPECT_SAME_TEXT(Header("BMenuBar", &bar) +
                         "  |  Border: [menu_bar_border enum, 0x00000002] B_BORDER_EACH_ITEM\n",
                     Dump(Inspect_BMenuBar, &bar));

    BPopUpMenu popUp("choices");
    popUp.SetAsyncAutoDestruct(true);
    EXPECT_SAME_TEXT(Header("BPopUpMenu", &popUp) + "  |  AsyncAutoDestruct= True\n",
                     Dump(Inspect_BPopUpMenu, &popUp));

    // The field takes over the pop-up menu passed to it, so the test keeps no pointer and deletes
    // nothing. The dump has no line for that menu.
    BMenuField field(BRect(0, 0, 200, 20), "kind", "Kind:", new BPopUpMenu("choose"));
    field.SetAlignment(B_ALIGN_RIGHT);
    field.SetDivider(60);
    field.SetEnabled(false);
    // The alignment stands at the header's level, one unit less than the divider.
    EXPECT_SAME_TEXT("  |  " + Header("BMenuField", &field, "Field: ") +
                         "  |  Alignment: [alignment enum, 0x00000001] B_ALIGN_RIGHT\n"
                         "  |    |  Divider= 60.00\n"
                         "  |    |  IsEnabled= False\n"
                         "  |    |  Label= Kind:\n",
                     Dump(Inspect_BMenuField, &field, 1, "Field: "));

    // A NULL label is written as returned: nothing.
    BMenuField unlabelled(BRect(0, 0, 200, 20), "plain", nullptr, new BPopUpMenu("choose"));
    // At level 0 the alignment line has no indentation at all, while the lines after it have one
    // unit, which is the same offset as in the level 1 dump above. The blank after "Label=" stays
    // although nothing follows it.
    EXPECT_SAME_TEXT(Header("BMenuField", &unlabelled) +
                         "Alignment: [alignment enum, 0000000000] B_ALIGN_LEFT\n"
                         "  |  Divider= 0.00\n"
                         "  |  IsEnabled= True\n"
                         "  |  Label= \n",
                     Dump(Inspect_BMenuField, &unlabelled));
}

// The nine lines of a rectangle's dump one level below the top, after its label.
std::string RectLines(const char* label, BRect rect) {
    // The inspector gets the address of this function's own parameter, an address that means
    // nothing to the caller. The empty list names no pointer to keep, so the address is replaced
    // by the mask and the text can match the frame inside a menu item's dump, which is masked the
    // same way.
    BString out;
    Inspect_BRect(out, &rect, 1, label);
    return MaskLocalPointers(Str(out), {});
}

// The frame, label, mark and the shortcut line: "Shortcut= " followed at once by the
// modifiers when there is no shortcut character.
TEST(InspectMenuItemTest, WithoutAndWithShortcut) {
    BMenu menu("Edit");
    BMenuItem* plain = new BMenuItem("Select All", new BMessage('sall'));
    // The constructor is given only the shift key, yet the expected modifiers are 0x00000003:
    // shift is 0x1, and the command key, 0x2, is added by the item itself.
    BMenuItem* copy = new BMenuItem("Copy", new BMessage('copy'), 'C', B_SHIFT_KEY);
    menu.AddItem(plain);
    menu.AddItem(copy);
    copy->SetMarked(true);
    copy->SetTrigger('o');
    copy->SetEnabled(false);
    // A column as wide as the mark, the widest label, the margin and the shortcut column;
    // each item a line of the font (11) and 2 above and below it.
    const float right = 14 + menu.StringWidth("Select All") + 10 + 24 - 1;

    // An item is 11 + 2 + 2 = 15 high and a rectangle's edges are inclusive, so the first item
    // covers 0 to 14 and the second 15 to 29. The final "- 1" in the right edge has the same
    // reason. Both items end at the same right edge, because the column is as wide as "Select
    // All", the wider label. Masking keeps the item's own address and hides that of its frame.
    EXPECT_SAME_TEXT(Header("BMenuItem", plain, "\n") +
                         RectLines("Frame: ", BRect(0, 0, right, 14)) +
                         "  |  IsEnabled= True\n"
                         "  |  Label= Select All\n"
                         "  |  IsMarked= False\n"
                         "  |  Shortcut= , (modifiers = 0000000000)\n"
                         "  |  Trigger= \n",
                     MaskLocalPointers(Dump(Inspect_BMenuItem, plain, 0, "\n"), {plain}));
    // A shortcut always comes with the command key.
    EXPECT_SAME_TEXT(Header("BMenuItem", copy) + RectLines("Frame: ", BRect(0, 15, right, 29)) +
                         "  |  IsEnabled= False\n"
                         "  |  Label= Copy\n"
                         "  |  IsMarked= True\n"
                         "  |  Shortcut= C, (modifiers = 0x00000003)\n"
                         "  |  Trigger= o\n",
                     MaskLocalPointers(Dump(Inspect_BMenuItem, copy), {copy}));
}

TEST(InspectMenuItemTest, OutsideAMenuAndWithoutLabel) {
    // The cast chooses the constructor that takes a label; a bare nullptr would fit the one that
    // takes a submenu equally well. BRect() in the expected text is the library's invalid
    // rectangle, with its right and bottom edges at -1.
    BMenuItem item(static_cast<const char*>(nullptr), nullptr);
    // No menu, no frame: the invalid rectangle. The label is written as returned.
    EXPECT_SAME_TEXT(Header("BMenuItem", &item) + RectLines("Frame: ", BRect()) +
                         "  |  IsEnabled= True\n"
                         "  |  Label= \n"
                         "  |  IsMarked= False\n"
                         "  |  Shortcut= , (modifiers = 0000000000)\n"
                         "  |  Trigger= \n",
                     MaskLocalPointers(Dump(Inspect_BMenuItem, &item), {&item}));
}

TEST(InspectTabTest, TabsOfATabView) {
    BTabView tabs(BRect(0, 0, 300, 200), "tabs", B_WIDTH_FROM_LABEL);
    BTab* general = new BTab();
    // The tab gets no name of its own: "General" is the name of the view, and the dump shows it
    // twice, as the label and as the view. The tab view takes over both tab and view.
    tabs.AddTab(new BView(BRect(0, 0, 10, 10), "General", B_FOLLOW_ALL, 0), general);
    BTab* empty = new BTab();
    // A tab may be added without a view. Its dump says NULL for both the label and the view,
    // unlike a menu item, whose missing label leaves the line blank.
    tabs.AddTab(nullptr, empty);
    empty->SetEnabled(false);

    // The first tab added is selected and has the focus; its label is its view's name.
    EXPECT_SAME_TEXT(Header("BTab", general) +
                         "  |  IsEnabled= True\n"
                         "  |  IsSelected= True\n"
                         "  |  Label= General\n"
                         "  |  IsFocus= True\n"
                         "  |  View= General\n",
                     Dump(Inspect_BTab, general));
    // Without a view a tab has no label.
    EXPECT_SAME_TEXT(Header("BTab", empty) +
                         "  |  IsEnabled= False\n"
                         "  |  IsSelected= False\n"
                         "  |  Label= NULL\n"
                         "  |  IsFocus= False\n"
                         "  |  View= NULL\n",
                     Dump(Inspect_BTab, empty));
}

// Selection and focus are put on different tabs, 1 and 0, so the two lines cannot be exchanged
// unnoticed. Both are zero-based indexes, while CountTabs is a count.
TEST(InspectTabViewTest, TabsSelectionAndContainer) {
    BTabView tabs(BRect(0, 0, 300, 200), "tabs", B_WIDTH_FROM_WIDEST);
    tabs.AddTab(new BView(BRect(0, 0, 10, 10), "One", B_FOLLOW_ALL, 0));
    tabs.AddTab(new BView(BRect(0, 0, 10, 10), "Two", B_FOLLOW_ALL, 0));
    tabs.Select(1);
    tabs.SetFocusTab(0, true);
    tabs.SetTabHeight(24.5f);
    // The tab width's formatter repeats the indentation before the name.
    EXPECT_SAME_TEXT(
        Header("BTabView", &tabs) +
            "  |  CountTabs= 2\n"
            "  |  ContainerView= view container\n"
            "  |  FocusTab= 0\n"
            "  |  Selection= 1\n"
            "  |  TabHeight= 24.50\n"
            "  |  TabWidth: [button_width enum, 0x00000001]   |  B_WIDTH_FROM_WIDEST\n",
        Dump(Inspect_BTabView, &tabs));

    // Before any tab: no selection, no focus; the tab height comes from the font.
    BTabView fresh(BRect(0, 0, 300, 200), "fresh");
    // The value -1 stands for no selected and no focused tab. The width line reads
    // B_WIDTH_AS_USUAL because the constructor was called without a width argument.
    EXPECT_SAME_TEXT(Header("BTabView", &fresh) +
                         "  |  CountTabs= 0\n"
                         "  |  ContainerView= view container\n"
                         "  |  FocusTab= -1\n"
                         "  |  Selection= -1\n"
                         "  |  TabHeight= 19.00\n"
                         "  |  TabWidth: [button_width enum, 0000000000]   |  B_WIDTH_AS_USUAL\n",
                     Dump(Inspect_BTabView, &fresh));
}

// Menu items, tabs and tab views write their header first; menus and list items only their
// NULL line, at the caller's level.
TEST(NullListMenuTabTest, HeaderFirstAgainstTestFirst) {
    // The inspectors take different object types, so the table cannot hold the functions
    // themselves. It holds the finished text of each call instead, made while the table is being
    // initialized.
    struct Case {
        std::string actual;
        std::string expected;
    };
    // With the same arguments, the first three cases give two lines, the header with its prefix
    // and a NULL line at level 2. The remaining six give one line at level 1, and their prefix is
    // lost.
    const Case cases[] = {
        {Dump<BMenuItem>(Inspect_BMenuItem, nullptr, 1, "Item: "),
         "  |  Item: [BMenuItem object, ptr=0000000000]\n"
         "  |    |  The BMenuItem was NULL.\n"},
        {Dump<BTab>(Inspect_BTab, nullptr, 1, "Tab: "),
         "  |  Tab: [BTab object, ptr=0000000000]\n"
         "  |    |  The BTab was NULL.\n"},
        {Dump<BTabView>(Inspect_BTabView, nullptr, 1, "Tabs: "),
         "  |  Tabs: [BTabView object, ptr=0000000000]\n"
         "  |    |  The BTabView was NULL.\n"},
        {Dump<BMenu>(Inspect_BMenu, nullptr, 1, "Menu: "), "  |  The BMenu was NULL.\n"},
        {Dump<BListItem>(Inspect_BListItem, nullptr, 1, "Item: "),
         "  |  The BListItem was NULL.\n"},
        {Dump<BListView>(Inspect_BListView, nullptr, 1, "List: "),
         "  |  The BListView was NULL.\n"},
        {Dump<BMenuBar>(Inspect_BMenuBar, nullptr, 1, "Bar: "), "  |  The BMenuBar was NULL.\n"},
        {Dump<BMenuField>(Inspect_BMenuField, nullptr, 1, "Field: "),
         "  |  The BMenuField was NULL.\n"},
        {Dump<BPopUpMenu>(Inspect_BPopUpMenu, nullptr, 1, "PopUp: "),
         "  |  The BPopUpMenu was NULL.\n"},
    };
    for (const Case& c : cases) EXPECT_SAME_TEXT(c.expected, c.actual);
}

TEST(ListMenuTabTraceTest, HeadingsAndInspectors) {
    wisp_test::TraceReceiver viewer;
    // The category and the bit must agree with the 4 and 1 passed to the TraceObject calls below;
    // they are what lets those traces reach the viewer.
    viewer.SetMask(4, 1);
    BListView list(BRect(0, 0, 100, 100), "list");
    BOutlineListView outline(BRect(0, 0, 100, 100), "outline");
    BStringItem item("item");
    BMenu menu("menu");
    BMenuBar bar(BRect(0, 0, 100, 20), "bar");
    BMenuField field(BRect(0, 0, 100, 20), "field", "Field", new BMenu("choices"));
    BPopUpMenu popUp("pop");
    BMenuItem menuItem("Item", nullptr);
    BTab tab;
    BTabView tabs(BRect(0, 0, 100, 100), "tabs");

    TraceObject(4, 1, __LINE__, "f", "m", &list, "list view");
    TraceObject(4, 1, __LINE__, "f", "m", &outline, "outline list view");
    // The cast selects the trace overload for BListItem, the class the heading is expected to
    // name, although the object is a BStringItem.
    TraceObject(4, 1, __LINE__, "f", "m", static_cast<BListItem*>(&item), "list item");
    TraceObject(4, 1, __LINE__, "f", "m", &menu, "menu");
    TraceObject(4, 1, __LINE__, "f", "m", &bar, "menu bar");
    TraceObject(4, 1, __LINE__, "f", "m", &field, "menu field");
    TraceObject(4, 1, __LINE__, "f", "m", &popUp, "pop-up menu");
    TraceObject(4, 1, __LINE__, "f", "m", &menuItem, "menu item");
    TraceObject(4, 1, __LINE__, "f", "m", &tab, "tab");
    TraceObject(4, 1, __LINE__, "f", "m", &tabs, "tab view");
    // The typed NULL selects the BTab overload. The heading still comes, followed by the
    // header-first NULL form.
    TraceObject(4, 1, __LINE__, "f", "m", static_cast<BTab*>(nullptr), "no tab");
    // The entries stand in the order of the TraceObject calls. Most are made by running the same
    // inspector directly with "\n" as prefix, so this test checks the headings, the choice of
    // inspector and the order of delivery; the wording of the properties is left to the tests
    // above. The objects are not changed between tracing and this point, otherwise the two texts
    // would differ.
    const std::vector<std::string> expected = {
        "Inspecting a BListView:\n" + Dump(Inspect_BListView, &list, 0, "\n"),
        "Inspecting a BOutlineListView:\n" + Header("BOutlineListView", &outline, "\n"),
        "Inspecting a BListItem:\n" + Dump<BListItem>(Inspect_BListItem, &item, 0, "\n"),
        "Inspecting a BMenu:\n" + Dump(Inspect_BMenu, &menu, 0, "\n"),
        "Inspecting a BMenuBar:\n" + Dump(Inspect_BMenuBar, &bar, 0, "\n"),
        "Inspecting a BMenuField:\n" + Dump(Inspect_BMenuField, &field, 0, "\n"),
        "Inspecting a BPopUpMenu:\n" + Dump(Inspect_BPopUpMenu, &popUp, 0, "\n"),
        "Inspecting a BMenuItem:\n" + Dump(Inspect_BMenuItem, &menuItem, 0, "\n"),
        "Inspecting a BTab:\n" + Dump(Inspect_BTab, &tab, 0, "\n"),
        "Inspecting a BTabView:\n" + Dump(Inspect_BTabView, &tabs, 0, "\n"),
        "Inspecting a BTab:\n\n[BTab object, ptr=0000000000]\n  |  The BTab was NULL.\n",
    };
    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // An assertion rather than an expectation, because the loop uses the index of a received trace
    // to read the expected list.
    ASSERT_EQ(traces.size(), expected.size());
    for (size_t i = 0; i < traces.size(); i++) {
        // The menu item's frame is the inspector's own copy: only its address differs.
        EXPECT_SAME_TEXT(MaskLocalPointers(expected[i], {&menuItem}),
                         MaskLocalPointers(traces[i].details, {&menuItem}))
            << traces[i].description;
    }
}

}  // namespace
