// The window and view inspectors: the view tree lines, a window's whole dump (no views, a
// tree of several levels, its flags, unlocked, shown), and view dumps under the selection word
// that the test, acting as the viewer, writes into the control area.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/InterfaceTexts.h"
#include "support/LocalPointers.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::IndentLines;
using wisp_test::MaskLocalPointers;
using wisp_test::PointerText;
using wisp_test::Str;

// The control area holds one mask for each category; the view inspector takes its selection word
// from this category's mask. The number must stay the one the inspector reads, or the Select calls
// below would have no effect on a dump.
constexpr int kSelectionCategory = 40;

// A window as applications make one: with new, and locked by this thread until it runs.
BWindow* NewWindow(uint32 flags = 0x21) {
    // The frame's size reappears in WindowHead: 399 - 100 = 299 and 249 - 50 = 199. The default
    // flags 0x21 print as 33 with two names. A window is deleted by its own Quit, which the caller
    // must hold the lock for, so it cannot be a local variable.
    return new BWindow(BRect(100, 50, 399, 249), "Main", B_TITLED_WINDOW, flags);
}

// Views are made with new because the window deletes the views attached to it. The default frame
// is arbitrary for the tree tests, which print names, addresses and child counts only.
BView* NewView(const char* name, BRect frame = BRect(0, 0, 9, 9)) {
    return new BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
}

// top { list { item }, status }, then footer.
struct Tree {
    // The views are created as soon as a Tree is declared, but the struct deletes nothing. AddTo
    // passes them to a window, so it has to be called once for each Tree; after the window's Quit
    // the pointers are dead.
    BView* top = NewView("top");
    BView* list = NewView("list");
    BView* item = NewView("item");
    BView* status = NewView("status");
    BView* footer = NewView("footer");

    // The order of the AddChild calls decides the numbers in the dump: list before status gives
    // [1] and [2] under top, and top before footer gives [1] and [2] under the window. The branch
    // is put together first, so the window receives it whole with the call for top.
    void AddTo(BWindow* window) {
        list->AddChild(item);
        top->AddChild(list);
        top->AddChild(status);
        window->AddChild(top);
        window->AddChild(footer);
    }
};

// Builds one line of the view tree. Depth counts units of indentation and index is the one-based
// place among siblings. With depth 3, index 2, "status" and no children the result is "  |    |
// |  [2] status (ptr=..., has 0 children)". Only a count of exactly 1 takes the singular.
std::string TreeLine(long depth, long index, const char* name, const void* view, int children) {
    std::string line;
    for (long i = 0; i < depth; i++) line += "  |  ";
    return line + "[" + std::to_string(index) + "] " + name + " (ptr=" + PointerText(view) +
           ", has " + std::to_string(children) + (children == 1 ? " child)\n" : " children)\n");
}

// Bounds and Frame are returned by value, so their headers show addresses of the inspector's own
// copies, which no test can predict; they are masked and the window's address is kept. The tree
// lines must still show real addresses, since TreeLine writes them out. The window may be NULL,
// which one test uses for the NULL line.
std::string WindowDump(BWindow* window, long indent = 0, const char* prefix = "") {
    BString out;
    Inspect_BWindow(out, window, indent, prefix);
    return MaskLocalPointers(Str(out), {window});
}

// The lines of a window with this file's frame, from its header to the view tree's label.
std::string WindowHead(BWindow* window) {
    // Fits only a dump at level 0 without a prefix, of an inactive window with NewWindow's frame.
    // Bounds is the frame moved to the origin. Width is the difference of the edges, 399 - 100 =
    // 299, not the number of pixel columns, which is one more.
    return "[BWindow object, ptr=" + PointerText(window) +
           "]\n"
           "  |  IsActive= False\n"
           "  |  Bounds: [BRect object, ptr=LOCAL]\n"
           "  |    |  Left= 0.00\n"
           "  |    |  Top= 0.00\n"
           "  |    |  Right= 299.00\n"
           "  |    |  Bottom= 199.00\n"
           "  |    |  IsValid= True\n"
           "  |    |  Width= 299.00\n"
           "  |    |  IntegerWidth= 299\n"
           "  |    |  Height= 199.00\n"
           "  |    |  IntegerHeight= 199\n"
           "  |  Frame: [BRect object, ptr=LOCAL]\n"
           "  |    |  Left= 100.00\n"
           "  |    |  Top= 50.00\n"
           "  |    |  Right= 399.00\n"
           "  |    |  Bottom= 249.00\n"
           "  |    |  IsValid= True\n"
           "  |    |  Width= 299.00\n"
           "  |    |  IntegerWidth= 299\n"
           "  |    |  Height= 199.00\n"
           "  |    |  IntegerHeight= 199\n";
}

// The lines after the view tree of a new, hidden titled window, with its flags line.
std::string WindowTail(const char* flagsLine) {
    // The caller passes the whole flags line, with indentation and line break, and it goes between
    // Feel and Look. The remaining values are those of a window nobody has configured or shown, so
    // a test that sets limits, pulse rate or workspaces has to write its own lines. The first
    // literal is wrapped in std::string because flagsLine is a plain pointer and two pointers
    // cannot be added.
    return std::string(
               "  |  IsFront= False\n"
               "  |  IsFloating= False\n"
               "  |  IsModal= False\n"
               "  |  NeedsUpdate= False\n"
               "  |  Feel: [window_feel enum, 0000000000] B_NORMAL_WINDOW_FEEL\n") +
           flagsLine +
           "  |  Look: [window_look enum, 0x00000001] B_TITLED_WINDOW_LOOK\n"
           "  |  PulseRate= 500000\n"
           "  |  SizeLimits: minWidth=0.00, maxWidth=32768.00, minHeight=0.00, "
           "maxHeight=32768.00\n"
           "  |  Title= Main\n"
           "  |  Type: [window_type enum, 0x00000001] B_TITLED_WINDOW\n"
           "  |  Workspaces= 1\n"
           "  |  IsHidden= True\n"
           "  |  IsMinimized= False\n";
}

TEST(ShowViewHeirerarchyTest, DepthFirstNumberedAmongSiblings) {
    BWindow* window = NewWindow();
    Tree tree;
    tree.AddTo(window);
    BString out;
    // The last two arguments are the starting depth and the number printed for the root. A view's
    // children follow it directly, so item comes before status, and the numbering starts again at
    // 1 below each parent.
    ShowViewHeirerarchy(out, tree.top, 2, 1);
    EXPECT_SAME_TEXT(TreeLine(2, 1, "top", tree.top, 2) + TreeLine(3, 1, "list", tree.list, 1) +
                         TreeLine(4, 1, "item", tree.item, 0) +
                         TreeLine(3, 2, "status", tree.status, 0),
                     Str(out));
    // Exactly the spelling of one child and of none.
    EXPECT_NE(Str(out).find("(ptr=" + PointerText(tree.list) + ", has 1 child)\n"),
              std::string::npos);
    EXPECT_NE(Str(out).find("(ptr=" + PointerText(tree.item) + ", has 0 children)\n"),
              std::string::npos);
    // A NULL view adds nothing to the output, not even a NULL line as the inspectors do.
    BString none;
    ShowViewHeirerarchy(none, nullptr, 0, 1);
    EXPECT_EQ(Str(none), "");
    // Quit deletes the window along with its attached views, so this has to stay behind the last
    // use of the tree's pointers.
    window->Quit();
}

// The window is still locked by the thread that created it, which is why the dump is complete
// without a call to Lock. The label of the view tree is written even when no line follows it.
TEST(InspectWindowTest, WindowWithoutViews) {
    BWindow* window = NewWindow();
    EXPECT_SAME_TEXT(WindowHead(window) +
                         "  |  CountChildren= 0\n"
                         "  |  Heirerarchy of BViews:\n" +
                         WindowTail("  |  Flags= [33], B_NOT_MOVABLE,B_NOT_CLOSABLE\n"),
                     WindowDump(window));
    window->Quit();
}

// CountChildren counts only the direct children, top and footer, so it says 2 although five view
// lines follow. The tree begins at depth 2, one unit deeper than its label, and footer is numbered
// [2] as the sibling of top.
TEST(InspectWindowTest, WindowWithATreeOfSeveralLevels) {
    BWindow* window = NewWindow();
    Tree tree;
    tree.AddTo(window);
    EXPECT_SAME_TEXT(WindowHead(window) +
                         "  |  CountChildren= 2\n"
                         "  |  Heirerarchy of BViews:\n" +
                         TreeLine(2, 1, "top", tree.top, 2) + TreeLine(3, 1, "list", tree.list, 1) +
                         TreeLine(4, 1, "item", tree.item, 0) +
                         TreeLine(3, 2, "status", tree.status, 0) +
                         TreeLine(2, 2, "footer", tree.footer, 0) +
                         WindowTail("  |  Flags= [33], B_NOT_MOVABLE,B_NOT_CLOSABLE\n"),
                     WindowDump(window));
    window->Quit();
}

// The number is printed in decimal. When no bit has a name, a single blank follows the bracket;
// otherwise a comma follows it, and the names are joined by commas without blanks. The names come
// in a fixed order that is not the order of their bits: B_NOT_RESIZABLE is 2, yet it stands behind
// B_NOT_CLOSABLE, which is 0x20.
TEST(InspectWindowTest, FlagLists) {
    struct Case {
        uint32 flags;
        const char* line;
    };
    const Case cases[] = {
        {0, "  |  Flags= [0] \n"},
        {0x200, "  |  Flags= [512] \n"},  // a bit without a name: the number alone
        {0x21, "  |  Flags= [33], B_NOT_MOVABLE,B_NOT_CLOSABLE\n"},
        {0x1BF1FF,
         "  |  Flags= [1831423], B_NOT_MOVABLE,B_NOT_CLOSABLE,B_NOT_ZOOMABLE,"
         "B_NOT_MINIMIZABLE,B_NOT_RESIZABLE,B_NOT_H_RESIZABLE,B_NOT_V_RESIZABLE,B_AVOID_FRONT,"
         "B_AVOID_FOCUS,B_WILL_ACCEPT_FIRST_CLICK,B_OUTLINE_RESIZE,B_NO_WORKSPACE_ACTIVATION,"
         "B_NOT_ANCHORED_ON_ACTIVATE,B_ASYNCHRONOUS_CONTROLS,B_QUIT_ON_WINDOW_CLOSE\n"},
    };
    // Each case gets a new window with its flags passed to the constructor, and everything but the
    // flags line must stay the same from case to case.
    for (const Case& c : cases) {
        BWindow* window = NewWindow(c.flags);
        EXPECT_SAME_TEXT(WindowHead(window) +
                             "  |  CountChildren= 0\n"
                             "  |  Heirerarchy of BViews:\n" +
                             WindowTail(c.line),
                         WindowDump(window));
        window->Quit();
    }
}

TEST(InspectWindowTest, UnlockedWindowGetsTheLockLineOnly) {
    BWindow* window = NewWindow();
    // Gives up the lock the creating thread has held since the constructor. The inspector then
    // still writes the header, prefix included, but replaces all properties with one line a level
    // deeper.
    window->Unlock();
    EXPECT_SAME_TEXT("  |  Win: [BWindow object, ptr=" + PointerText(window) +
                         "]\n"
                         "  |    |  you must lock the BLooper before Wisp can continue!\n",
                     WindowDump(window, 1, "Win: "));
    // Held by another thread is not held by the caller.
    window->Show();
    // Show starts the window's own thread. What counts for the inspector is whether the calling
    // thread holds the lock, so the result is the same as for the unlocked window, here at level
    // 0.
    EXPECT_SAME_TEXT("[BWindow object, ptr=" + PointerText(window) +
                         "]\n"
                         "  |  you must lock the BLooper before Wisp can continue!\n",
                     WindowDump(window));
    // Quit requires the caller to hold the window's lock, which was given up above.
    ASSERT_TRUE(window->Lock());
    window->Quit();
    // For NULL there is neither a header nor a prefix, and the line stands at the caller's own
    // level instead of one below.
    EXPECT_SAME_TEXT("  |  The BWindow was NULL.\n", WindowDump(nullptr, 1, "Win: "));
}

// Covers the values WindowTail fixes for a hidden window. The one type argument shows up in three
// lines, as the type itself and as the look and the feel that follow from it. B_ALL_WORKSPACES has
// all 32 bits set and is printed unsigned, as 4294967295.
TEST(InspectWindowTest, ShownFloatingWindow) {
    BWindow* window = new BWindow(BRect(0, 0, 99, 49), "Tools", B_FLOATING_WINDOW, B_NOT_RESIZABLE,
                                  B_ALL_WORKSPACES);
    // The arguments are minimum and maximum width, then minimum and maximum height. The window's
    // 99 by 49 lies within them, so the frame in the dump is still the one given to the
    // constructor.
    window->SetSizeLimits(50, 200, 20.5, 100);
    window->SetPulseRate(1000000);
    window->AddChild(NewView("palette"));
    window->Show();
    // After Show the window runs in its own thread and this one no longer holds the lock. Without
    // this call the dump would shrink to the lock line, and Quit at the end would lack the lock it
    // needs.
    ASSERT_TRUE(window->Lock());
    EXPECT_SAME_TEXT("[BWindow object, ptr=" + PointerText(window) +
                         "]\n"
                         "  |  IsActive= True\n"
                         "  |  Bounds: [BRect object, ptr=LOCAL]\n"
                         "  |    |  Left= 0.00\n"
                         "  |    |  Top= 0.00\n"
                         "  |    |  Right= 99.00\n"
                         "  |    |  Bottom= 49.00\n"
                         "  |    |  IsValid= True\n"
                         "  |    |  Width= 99.00\n"
                         "  |    |  IntegerWidth= 99\n"
                         "  |    |  Height= 49.00\n"
                         "  |    |  IntegerHeight= 49\n"
                         "  |  Frame: [BRect object, ptr=LOCAL]\n"
                         "  |    |  Left= 0.00\n"
                         "  |    |  Top= 0.00\n"
                         "  |    |  Right= 99.00\n"
                         "  |    |  Bottom= 49.00\n"
                         "  |    |  IsValid= True\n"
                         "  |    |  Width= 99.00\n"
                         "  |    |  IntegerWidth= 99\n"
                         "  |    |  Height= 49.00\n"
                         "  |    |  IntegerHeight= 49\n"
                         "  |  CountChildren= 1\n"
                         "  |  Heirerarchy of BViews:\n" +
                         TreeLine(2, 1, "palette", window->ChildAt(0), 0) +
                         "  |  IsFront= True\n"
                         "  |  IsFloating= True\n"
                         "  |  IsModal= False\n"
                         "  |  NeedsUpdate= True\n"
                         "  |  Feel: [window_feel enum, 0x00000004] B_FLOATING_APP_WINDOW_FEEL\n"
                         "  |  Flags= [2], B_NOT_RESIZABLE\n"
                         "  |  Look: [window_look enum, 0x00000007] B_FLOATING_WINDOW_LOOK\n"
                         "  |  PulseRate= 1000000\n"
                         "  |  SizeLimits: minWidth=50.00, maxWidth=200.00, minHeight=20.50, "
                         "maxHeight=100.00\n"
                         "  |  Title= Tools\n"
                         "  |  Type: [window_type enum, 0x00000015] B_FLOATING_WINDOW\n"
                         "  |  Workspaces= 4294967295\n"
                         "  |  IsHidden= False\n"
                         "  |  IsMinimized= False\n",
                     WindowDump(window));
    window->Quit();
}

// The handler inspector's dump of the view at a level with the view's base-class prefix; its
// suites message is a local object, so its pointer is masked.
std::string HandlerPart(BView* view, long indent) {
    // Uses the real handler inspector, so a view test that appends this text checks that the part
    // is there, at the right level and with the right prefix, not what its lines say. The view's
    // own address is kept and can still be compared.
    BString out;
    Inspect_BHandler(out, view, indent, "  + BView baseclass ");
    return MaskLocalPointers(Str(out), {view});
}

// A view test is the viewer: it writes the selection word into the control area.
class InspectViewTest : public ::testing::Test {
protected:
    // Replaces the whole word; bits from an earlier call do not stay set.
    void Select(uint32 mask) { viewer.SetMask(kSelectionCategory, mask); }
    // Keeps only the view's address. Rectangles, colors, points and the font are the inspector's
    // own copies, and their addresses become LOCAL.
    std::string Dump(BView* view, long indent = 0, const char* prefix = "") {
        BString out;
        Inspect_BView(out, view, indent, prefix);
        return MaskLocalPointers(Str(out), {view});
    }
    // The header at level 0 without a prefix. Tests that dump at level 1 or with a prefix write
    // theirs by hand.
    std::string Header(BView* view) { return "[BView object, ptr=" + PointerText(view) + "]\n"; }

    // A new fixture object is made for each test, so the viewer is set up again each time. The
    // first test relies on the word being zero until Select is called.
    wisp_test::TraceReceiver viewer;
};

TEST_F(InspectViewTest, SelectionWordZeroGivesTheHeaderAlone) {
    BView view(BRect(0, 0, 9, 9), "lonely", 0, 0);
    EXPECT_SAME_TEXT(Header(&view), Dump(&view));
    // Even with these bits set the output equals that of an empty word, so unassigned bits must
    // neither add a line nor disturb the header.
    Select(0x80 | 0x100 | 0x80000 | 0x200000 | 0x04000000 | 0x08000000 | 0x10000000 | 0x20000000 |
           0x80000000);  // bits that select nothing
    EXPECT_SAME_TEXT(Header(&view), Dump(&view));
    // The NULL line does not depend on the selection word, and it takes the place of the header.
    EXPECT_SAME_TEXT("  |  The BView was NULL.\n", Dump(nullptr, 1, "View: "));
}

// From level 1 the label stands at level 2 and the root at depth 3, one unit deeper again. The
// dump covers the inspected view and what is below it; footer, a sibling of top, is not listed.
TEST_F(InspectViewTest, TreeBitRootsTheTreeAtTheView) {
    BWindow* window = NewWindow();
    Tree tree;
    tree.AddTo(window);
    Select(0x00400000);
    EXPECT_SAME_TEXT("  |  Top: [BView object, ptr=" + PointerText(tree.top) +
                         "]\n"
                         "  |    |  Heirerarchy of BViews:\n" +
                         TreeLine(3, 1, "top", tree.top, 2) + TreeLine(4, 1, "list", tree.list, 1) +
                         TreeLine(5, 1, "item", tree.item, 0) +
                         TreeLine(4, 2, "status", tree.status, 0),
                     Dump(tree.top, 1, "Top: "));
    window->Quit();
}

// The view stays the same while the word changes, so the lines can differ only if the inspector
// reads the word at each call. A value kept from the first call would print PenSize again in the
// second dump.
TEST_F(InspectViewTest, TheWordIsReadAgainAtEveryCall) {
    BView view(BRect(0, 0, 9, 9), "view", 0, 0);
    view.SetPenSize(3);
    Select(0x00004000);
    EXPECT_SAME_TEXT(Header(&view) + "  |  PenSize= 3.00\n", Dump(&view));
    Select(0x00800000);
    EXPECT_SAME_TEXT(Header(&view) + "  |  CountChildren= 0\n", Dump(&view));
    Select(0);
    EXPECT_SAME_TEXT(Header(&view), Dump(&view));
}

// The default is recognized by its value, 10.00, and its name follows after a comma and two
// blanks. Any difference from it, such as 10.5, leaves the number alone.
TEST_F(InspectViewTest, MiterLimitNamesTheDefaultOnly) {
    BView view(BRect(0, 0, 9, 9), "view", 0, 0);
    Select(0x00001000);
    EXPECT_SAME_TEXT(Header(&view) + "  |  LineMiterLimit= 10.00,  B_DEFAULT_MITER_LIMIT\n",
                     Dump(&view));
    view.SetLineMode(B_BUTT_CAP, B_MITER_JOIN, 10.5);
    EXPECT_SAME_TEXT(Header(&view) + "  |  LineMiterLimit= 10.50\n", Dump(&view));
}

// A view attached directly to a window has no parent view, so it reads the same as one that was
// never attached. NULL in this line therefore does not tell whether the view is in a window. The
// loose view is a local and is not given to the window, which would delete it.
TEST_F(InspectViewTest, ParentOfTopLevelAndNestedViews) {
    BWindow* window = NewWindow();
    Tree tree;
    tree.AddTo(window);
    BView loose(BRect(0, 0, 9, 9), "loose", 0, 0);
    Select(0x02000000);
    EXPECT_SAME_TEXT(Header(tree.top) + "  |  Parent= NULL\n", Dump(tree.top));
    EXPECT_SAME_TEXT(Header(tree.item) + "  |  Parent= list\n", Dump(tree.item));
    EXPECT_SAME_TEXT(Header(&loose) + "  |  Parent= NULL\n", Dump(&loose));
    window->Quit();
}

// The word combines two bits, and the lines come in the inspector's order, with the event mask
// first. Unlike a window's flag list, these lists put a blank after each comma and end in a blank,
// whether or not there are names.
TEST_F(InspectViewTest, EventMaskAndFlagListsKeepTheirTrailingBlank) {
    BView view(BRect(0, 0, 9, 9), "view", 0, 0);
    Select(0x01000000 | 0x00000002);
    EXPECT_SAME_TEXT(Header(&view) +
                         "  |  EventMask= [0] \n"
                         "  |  Flags= [0] \n",
                     Dump(&view));
    // The two event bits, 1 and 2, add up to the printed 3. The flags value sets the ten highest
    // bits but yields nine names, as 0x40000000 has none.
    view.SetEventMask(B_POINTER_EVENTS | B_KEYBOARD_EVENTS);
    view.SetFlags(0xFFC00000);
    EXPECT_SAME_TEXT(Header(&view) +
                         "  |  EventMask= [3], B_POINTER_EVENTS, B_KEYBOARD_EVENTS \n"
                         "  |  Flags= [4290772992], B_FULL_UPDATE_ON_RESIZE, B_WILL_DRAW, "
                         "B_PULSE_NEEDED, B_NAVIGABLE_JUMP, B_FRAME_EVENTS, B_NAVIGABLE, "
                         "B_SUBPIXEL_PRECISE, B_DRAW_ON_CHILDREN, B_INPUT_METHOD_AWARE \n",
                     Dump(&view));
    // Only nameless bits are set this time, so the decimal number must appear without a name:
    // 0x40000000 plus 0x003FFFFF is 1077936127.
    view.SetFlags(0x40000000 | 0x003FFFFF);  // bits without names
    view.SetEventMask(4);
    EXPECT_SAME_TEXT(Header(&view) +
                         "  |  EventMask= [4] \n"
                         "  |  Flags= [1077936127] \n",
                     Dump(&view));
}

// Gives the view distinctive values, so that a line reading the wrong property is likely to show.
// The setup follows a dependency: the view is attached, the window shown and locked again, and
// only then is the view given the focus, which belongs to the window.
TEST_F(InspectViewTest, EveryPropertyInTableOrder) {
    BWindow* window = NewWindow();
    BView* top = NewView("top", BRect(0, 0, 199, 149));
    BView* list = new BView(BRect(10, 20, 109, 69), "list", B_FOLLOW_ALL,
                            B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS);
    window->AddChild(top);
    top->AddChild(list);
    list->AddChild(NewView("row"));
    // Scrolling moves the bounds but not the frame: Top becomes 5 and Bottom 5 + 49 = 54, while
    // the frame keeps 20 and 69.
    list->ScrollTo(0, 5);
    list->SetDrawingMode(B_OP_ALPHA);
    list->SetEventMask(B_POINTER_EVENTS);
    // No alpha is given, so the expected value is the default 255; the low color below passes 4
    // explicitly.
    list->SetHighColor(255, 0, 0);
    list->SetLowColor(1, 2, 3, 4);
    list->SetLineMode(B_ROUND_CAP, B_BEVEL_JOIN, 4);
    list->MovePenTo(5, 6);
    list->SetPenSize(2);
    list->SetOrigin(1.5, 2.5);
    window->Show();
    ASSERT_TRUE(window->Lock());
    list->MakeFocus();

    // Every bit, also those that select nothing.
    Select(0xFFFFFFFF);
    // The lines follow the inspector's own order and not that of the bits: CountChildren, bit
    // 0x00800000, comes before the tree, 0x00400000, and Flags, 0x2, comes after both. The flags
    // number is 0x20000000 + 0x04000000 + 0x02000000 = 637534208. IsFocus, IsHidden and IsPrinting
    // take a colon where other plain values take an equals sign. The handler part comes last,
    // behind a line that holds only indentation.
    const std::string text = Header(list) +
                             "  |  Bounds: [BRect object, ptr=LOCAL]\n"
                             "  |    |  Left= 0.00\n"
                             "  |    |  Top= 5.00\n"
                             "  |    |  Right= 99.00\n"
                             "  |    |  Bottom= 54.00\n"
                             "  |    |  IsValid= True\n"
                             "  |    |  Width= 99.00\n"
                             "  |    |  IntegerWidth= 99\n"
                             "  |    |  Height= 49.00\n"
                             "  |    |  IntegerHeight= 49\n"
                             "  |  CountChildren= 1\n"
                             "  |  Heirerarchy of BViews:\n" +
                             TreeLine(2, 1, "list", list, 1) +
                             TreeLine(3, 1, "row", list->ChildAt(0), 0) +
                             "  |  DrawingMode: [drawing_mode enum, 0x0000000a] B_OP_ALPHA\n"
                             "  |  EventMask= [1], B_POINTER_EVENTS \n"
                             "  |  Flags= [637534208], B_WILL_DRAW, B_FRAME_EVENTS, B_NAVIGABLE \n"
                             "  |  Frame: [BRect object, ptr=LOCAL]\n"
                             "  |    |  Left= 10.00\n"
                             "  |    |  Top= 20.00\n"
                             "  |    |  Right= 109.00\n"
                             "  |    |  Bottom= 69.00\n"
                             "  |    |  IsValid= True\n"
                             "  |    |  Width= 99.00\n"
                             "  |    |  IntegerWidth= 99\n"
                             "  |    |  Height= 49.00\n"
                             "  |    |  IntegerHeight= 49\n"
                             "  |  GetFont: [BFont object, ptr=LOCAL]\n" +
                             IndentLines(wisp_test::kPlainFontLines, 1) +
                             "  |  GetPreferredSize: width= 99.00, height= 49.00\n"
                             "  |  HighColor: [rgb_color struct, ptr=LOCAL]\n"
                             "  |    |  red= 255\n"
                             "  |    |  green= 0\n"
                             "  |    |  blue= 0\n"
                             "  |    |  alpha= 255\n"
                             "  |  LowColor: [rgb_color struct, ptr=LOCAL]\n"
                             "  |    |  red= 1\n"
                             "  |    |  green= 2\n"
                             "  |    |  blue= 3\n"
                             "  |    |  alpha= 4\n"
                             "  |  ViewColor: [rgb_color struct, ptr=LOCAL]\n"
                             "  |    |  red= 255\n"
                             "  |    |  green= 255\n"
                             "  |    |  blue= 255\n"
                             "  |    |  alpha= 255\n"
                             "  |  IsFocus: True\n"
                             "  |  IsHidden: False\n"
                             "  |  IsPrinting: False\n"
                             "  |  LineCapMode: [cap_mode enum, 0000000000] B_ROUND_CAP\n"
                             "  |  LineJoinMode: [join_mode enum, 0x00000002] B_BEVEL_JOIN\n"
                             "  |  LineMiterLimit= 4.00\n"
                             "  |  Parent= top\n"
                             "  |  PenLocation: [BPoint object, ptr=LOCAL]\n"
                             "  |    |  X= 5.00\n"
                             "  |    |  Y= 6.00\n"
                             "  |  PenSize= 2.00\n"
                             "  |  Origin: [BPoint object, ptr=LOCAL]\n"
                             "  |    |  X= 1.50\n"
                             "  |    |  Y= 2.50\n"
                             "  |  \n" +
                             HandlerPart(list, 0);
    EXPECT_SAME_TEXT(text, Dump(list));
    window->Quit();
}

TEST_F(InspectViewTest, HandlerBitDumpsTheBaseClassAtTheViewsOwnLevel) {
    BView view(BRect(0, 0, 9, 9), "list", 0, 0);
    Select(0x40000000);
    const std::string dump = Dump(&view, 1, "View: ");
    // HandlerPart is made by the handler inspector itself and would follow any change in it. The
    // literal search after this comparison fixes the start of that part independently: one unit of
    // indentation, the base-class prefix, the header, then the name one level deeper.
    EXPECT_SAME_TEXT("  |  View: [BView object, ptr=" + PointerText(&view) +
                         "]\n"
                         "  |    |  \n" +
                         HandlerPart(&view, 1),
                     dump);
    // The handler's header stands at the view's level, its lines one deeper.
    EXPECT_NE(dump.find("\n  |    + BView baseclass [BHandler object, ptr=" + PointerText(&view) +
                        "]\n  |    |  Name= list\n"),
              std::string::npos);
}

TEST(WindowTraceTest, WindowAndViewThroughThePort) {
    wisp_test::TraceReceiver viewer;
    // Two masks are needed: this one lets the traces through, and the next one selects what the
    // view inspector writes, here only the number of children.
    viewer.SetMask(3, 0x10);
    viewer.SetMask(kSelectionCategory, 0x00800000);
    BWindow* window = NewWindow();
    BView* view = NewView("only");
    window->AddChild(view);
    // The window is not shown yet and this thread still holds its lock, so the trace carries the
    // whole dump and not the lock line.
    TraceObject(3, 0x10, 9, "window.cpp", "Main::Show", window, "window");
    TraceObject(3, 0x10, 10, "window.cpp", "Main::Show", view, "view");
    // Quitting before the traces are read is possible because their text was made inside
    // TraceObject. The code below uses the old pointers only as numbers to print and does not look
    // into the deleted objects.
    window->Quit();

    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].description, "window");
    // The empty line after the heading comes from two line breaks, the one that ends the heading
    // and the one the trace passes as prefix.
    EXPECT_SAME_TEXT("Inspecting a BWindow:\n\n" + WindowHead(window) +
                         "  |  CountChildren= 1\n"
                         "  |  Heirerarchy of BViews:\n" +
                         TreeLine(2, 1, "only", view, 0) +
                         WindowTail("  |  Flags= [33], B_NOT_MOVABLE,B_NOT_CLOSABLE\n"),
                     MaskLocalPointers(traces[0].details, {window}));
    // No masking is needed: with only the child count selected, the view's dump contains no
    // address but its own.
    EXPECT_SAME_TEXT("Inspecting a BView:\n\n[BView object, ptr=" + PointerText(view) +
                         "]\n"
                         "  |  CountChildren= 0\n",
                     traces[1].details);
}

}  // namespace
