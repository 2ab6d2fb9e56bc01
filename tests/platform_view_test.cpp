// The view tree and the window of the platform layer: tree operations, attachment to a
// window and its hooks, resizing rules, coordinates, focus, hiding, and the window's state.
#include <Application.h>
#include <View.h>
#include <Window.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// A view that writes its hooks into a shared journal.
class JournalView : public BView {
public:
    // The default frame covers 10 by 10 pixels, because the right and bottom edges of a BRect
    // belong to it. B_WILL_DRAW has to be set, or Draw would not be called and no "draw" entry
    // could appear.
    JournalView(const char* name, std::vector<std::string>* journal,
                BRect frame = BRect(0, 0, 9, 9), uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP)
        : BView(frame, name, mode, B_WILL_DRAW | B_FRAME_EVENTS), fJournal(journal) {}
    // Name() can still be used here, because the BView part of the object is destroyed only after
    // this body.
    ~JournalView() override { Note("deleted"); }
    void AttachedToWindow() override { Note("attached"); }
    void AllAttached() override { Note("all attached"); }
    void DetachedFromWindow() override { Note("detached"); }
    void AllDetached() override { Note("all detached"); }
    void Draw(BRect) override { Note("draw"); }

private:
    // An entry is the view's name and the hook, such as "inner attached", so several views can
    // share one journal and a test can compare the order of hooks across them.
    void Note(const char* hook) { fJournal->push_back(std::string(Name()) + " " + hook); }
    // Borrowed, not owned. It must outlive the view, since even the destructor writes to it.
    std::vector<std::string>* fJournal;
};

// Walks the sibling links instead of counting up an index, so a comparison with the result checks
// these links as well as the order. A parent without children gives an empty list.
std::vector<std::string> ChildNames(const BView* parent) {
    std::vector<std::string> names;
    for (BView* child = parent->ChildAt(0); child != NULL; child = child->NextSibling())
        names.push_back(child->Name());
    return names;
}

// A window as applications make one: with new, locked by this thread, deleted by Quit.
BWindow* NewWindow(window_type type = B_TITLED_WINDOW, uint32 flags = 0) {
    // Several tests calculate with this frame: left top (100, 50) goes into the screen
    // coordinates, and the size into the resizing results. Changing it means changing their
    // expected numbers.
    return new BWindow(BRect(100, 50, 399, 249), "test window", type, flags);
}

// The parent lives on the stack and its children come from new, because a view deletes the
// children it still has when it is destroyed.
TEST(ViewTreeTest, AddInsertRemoveKeepSiblingOrder) {
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_ALL, 0);
    BView* a = new BView(BRect(), "a", 0, 0);
    BView* b = new BView(BRect(), "b", 0, 0);
    BView* c = new BView(BRect(), "c", 0, 0);
    parent.AddChild(a);
    parent.AddChild(c);
    parent.AddChild(b, c);  // in front of c
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(parent.CountChildren(), 3);
    EXPECT_EQ(parent.ChildAt(2), c);
    EXPECT_EQ(parent.ChildAt(3), nullptr);
    EXPECT_EQ(parent.ChildAt(-1), nullptr);
    EXPECT_EQ(c->PreviousSibling(), b);
    EXPECT_EQ(a->Parent(), &parent);
    EXPECT_EQ(parent.Parent(), nullptr);

    // Removing unlinks the view but does not delete it, so b can still be asked for its parent and
    // sibling, and both must be cleared.
    EXPECT_TRUE(b->RemoveSelf());
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(b->NextSibling(), nullptr);
    // b has already left, so this reports failure and must not disturb the remaining list.
    EXPECT_FALSE(parent.RemoveChild(b));
    EXPECT_TRUE(parent.RemoveChild(a));
    EXPECT_EQ(ChildNames(&parent), (std::vector<std::string>{"c"}));
    // Removed views belong to the caller again. c is still a child and goes with the parent, so
    // deleting it here would free it twice.
    delete a;
    delete b;
}

// AddChild returns nothing, so a refusal shows only in the tree: after all the attempts, root must
// still have its one child and the others none.
TEST(ViewTreeTest, RefusesSecondParentsCyclesAndForeignAnchors) {
    BView root(BRect(), "root", 0, 0);
    BView other(BRect(), "other", 0, 0);
    BView* child = new BView(BRect(), "child", 0, 0);
    BView* grandchild = new BView(BRect(), "grandchild", 0, 0);
    root.AddChild(child);
    child->AddChild(grandchild);

    other.AddChild(child);        // already has a parent
    grandchild->AddChild(child);  // would make a cycle
    // The shortest possible cycle, a view as its own parent.
    child->AddChild(child);
    BView* loose = new BView(BRect(), "loose", 0, 0);
    root.AddChild(loose, grandchild);  // grandchild is not root's child
    EXPECT_EQ(other.CountChildren(), 0);
    EXPECT_EQ(grandchild->CountChildren(), 0);
    EXPECT_EQ(ChildNames(&root), (std::vector<std::string>{"child"}));
    EXPECT_EQ(loose->Parent(), nullptr);
    // A null child is ignored, and the lookups below still find the tree whole.
    root.AddChild(nullptr);
    // grandchild sits two levels below root, so the search has to descend and not just compare
    // direct children.
    EXPECT_EQ(root.FindView("grandchild"), grandchild);
    EXPECT_EQ(root.FindView("missing"), nullptr);
    // The refused AddChild did not take ownership, so the test has to delete this view itself.
    delete loose;
}

TEST(ViewTreeTest, DeletingAViewDeletesItsSubtreeAndLeavesTheParent) {
    std::vector<std::string> journal;
    BView root(BRect(), "root", 0, 0);
    JournalView* top = new JournalView("top", &journal);
    top->AddChild(new JournalView("inner", &journal));
    root.AddChild(top);
    root.AddChild(new BView(BRect(), "after", 0, 0));
    // Deleted without being removed first. The view must unlink itself from root, or root would
    // delete it a second time at the end of the test.
    delete top;
    // The view's own destructor runs first; BView's part then deletes the children.
    EXPECT_EQ(journal, (std::vector<std::string>{"top deleted", "inner deleted"}));
    EXPECT_EQ(ChildNames(&root), (std::vector<std::string>{"after"}));
}

// The window is not shown here, so this thread holds its lock from creation on and may change the
// tree without calling Lock.
TEST(WindowViewsTest, AttachingASubtreeCallsHooksAndRegistersHandlers) {
    std::vector<std::string> journal;
    BWindow* window = NewWindow();
    // Counted before anything is added, so the test does not depend on how many handlers a fresh
    // window has. The two views must then add exactly two.
    int32 handlersBefore = window->CountHandlers();
    JournalView* top = new JournalView("top", &journal);
    top->AddChild(new JournalView("inner", &journal));
    window->AddChild(top);
    // The first hook runs from parent to child and the second from child to parent. When a view
    // gets AllAttached, its whole subtree is therefore attached already.
    EXPECT_EQ(journal, (std::vector<std::string>{"top attached", "inner attached",
                                                 "inner all attached", "top all attached"}));
    EXPECT_EQ(top->Window(), window);
    EXPECT_EQ(top->ChildAt(0)->Window(), window);
    EXPECT_EQ(top->Looper(), window);
    EXPECT_EQ(window->CountHandlers(), handlersBefore + 2);
    // A top-level view shows no parent; the window lists it as its child.
    EXPECT_EQ(top->Parent(), nullptr);
    EXPECT_EQ(window->ChildAt(0), top);
    EXPECT_EQ(window->CountChildren(), 1);
    EXPECT_EQ(window->FindView("inner"), top->ChildAt(0));

    // Emptied so that the next comparison sees only what the removal causes.
    journal.clear();
    // Removal does not delete: the journal gets no "deleted" entry, and top keeps inner as its
    // child. That is why the same subtree can be added again below.
    EXPECT_TRUE(window->RemoveChild(top));
    EXPECT_EQ(journal, (std::vector<std::string>{"top detached", "inner detached",
                                                 "inner all detached", "top all detached"}));
    EXPECT_EQ(top->Window(), nullptr);
    EXPECT_EQ(top->ChildAt(0)->Looper(), nullptr);
    EXPECT_EQ(window->CountHandlers(), handlersBefore);
    EXPECT_EQ(window->CountChildren(), 0);

    // Views still in the window go with it, detached first.
    window->AddChild(top);
    journal.clear();
    // Quit deletes the window and the views in it, so neither may be touched afterwards. The
    // journal can be read because it belongs to the test.
    window->Quit();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"top detached", "inner detached", "inner all detached",
                                        "top all detached", "top deleted", "inner deleted"}));
}

TEST(WindowViewsTest, ChildrenFollowTheirResizingModes) {
    BWindow* window = NewWindow();  // 300 x 200 pixels: bounds (0, 0, 299, 199)
    struct Case {
        uint32 mode;
        BRect after;
    };
    // All views start as (10, 10, 59, 59) and the window grows by 40 and 20. Following right and
    // bottom moves the view by the full amount, 10 + 40 = 50 and 10 + 20 = 30. Centering moves it
    // by half, to 30 and 20. Following both sides keeps left top and stretches the far edges, 59 +
    // 40 = 99 and 59 + 20 = 79.
    const Case cases[] = {
        {B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 59, 59)},
        {B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 99, 79)},
        {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 99, 79)},
        {B_FOLLOW_ALL_SIDES, BRect(10, 10, 99, 79)},
        {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 79, 69)},
        {B_FOLLOW_NONE, BRect(10, 10, 59, 59)},
    };
    // Kept only for reading the frames later; the window owns the views and deletes them in Quit.
    std::vector<BView*> views;
    for (const Case& c : cases) {
        views.push_back(new BView(BRect(10, 10, 59, 59), "v", c.mode, 0));
        window->AddChild(views.back());
    }
    window->ResizeBy(40, 20);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 339, 219));
    // The index is added to a failure message, because all the views have the same name.
    for (size_t i = 0; i < views.size(); i++) EXPECT_EQ(views[i]->Frame(), cases[i].after) << i;
    window->Quit();
}

TEST(WindowViewsTest, SizeLimitsHoldTheWindow) {
    BWindow* window = NewWindow();
    // The order is minimum and maximum width, then minimum and maximum height.
    window->SetSizeLimits(100, 400, 50, 300);
    // Each direction is limited by itself: width 1000 is cut to 400 and height 10 is raised to 50.
    // The limits count like the edges of the bounds, so a width of 400 gives a right edge of 400.
    window->ResizeTo(1000, 10);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 400, 50));
    float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    EXPECT_EQ(minWidth, 100);
    EXPECT_EQ(maxWidth, 400);
    EXPECT_EQ(minHeight, 50);
    EXPECT_EQ(maxHeight, 300);
    // No resize call follows: setting the limits must itself bring 400 up to 500 and 50 up to 60.
    window->SetSizeLimits(500, 600, 60, 70);  // the window grows into the new limits
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 500, 60));
    window->Quit();
}

TEST(WindowViewsTest, CoordinatesThroughParentsScrollingAndTheWindowFrame) {
    BWindow* window = NewWindow();  // frame left top (100, 50)
    BView* outer = new BView(BRect(20, 10, 119, 109), "outer", 0, 0);
    BView* inner = new BView(BRect(5, 5, 24, 24), "inner", 0, 0);
    window->AddChild(outer);
    outer->AddChild(inner);
    // Scrolling shifts the coordinates inside outer and leaves its size alone, so the bounds run
    // from (3, 4) to 3 + 99 = 102 and 4 + 99 = 103.
    outer->ScrollTo(3, 4);
    EXPECT_EQ(outer->Bounds(), BRect(3, 4, 102, 103));
    EXPECT_EQ(inner->ConvertToParent(BPoint(1, 1)), BPoint(6, 6));
    // Leaving a scrolled view subtracts the scroll offset and adds the frame's left top: 6 - 3 +
    // 20 = 23 and 6 - 4 + 10 = 12.
    EXPECT_EQ(outer->ConvertToParent(BPoint(6, 6)), BPoint(23, 12));
    // The same two steps, then the window's left top on top: (1, 1) becomes (6, 6), (23, 12) and
    // at last (123, 62).
    EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 1)), BPoint(123, 62));
    EXPECT_EQ(inner->ConvertFromScreen(BPoint(123, 62)), BPoint(1, 1));
    // Both corners move by the same offset of (122, 61), so the size of 19 is kept: 122 + 19 = 141
    // and 61 + 19 = 80.
    EXPECT_EQ(inner->ConvertToScreen(inner->Bounds()), BRect(122, 61, 141, 80));
    window->Quit();
}

TEST(WindowViewsTest, FocusBelongsToOneViewAndLeavesWithIt) {
    BWindow* window = NewWindow();
    BView* a = new BView(BRect(), "a", 0, 0);
    BView* b = new BView(BRect(), "b", 0, 0);
    BView loose(BRect(), "loose", 0, 0);
    window->AddChild(a);
    window->AddChild(b);
    // The window keeps track of the focus, so a view outside any window cannot get it, and asking
    // for it has no effect.
    loose.MakeFocus();
    EXPECT_FALSE(loose.IsFocus());
    a->MakeFocus();
    EXPECT_TRUE(a->IsFocus());
    b->MakeFocus();
    EXPECT_FALSE(a->IsFocus());
    EXPECT_EQ(window->CurrentFocus(), b);
    // The window must forget a focused view that leaves. Otherwise CurrentFocus would still point
    // to b after the delete below.
    window->RemoveChild(b);
    EXPECT_EQ(window->CurrentFocus(), nullptr);
    EXPECT_FALSE(b->IsFocus());
    delete b;
    window->Quit();
}

TEST(WindowViewsTest, HidingNestsAndReachesDescendants) {
    BWindow* window = NewWindow();
    BView* outer = new BView(BRect(), "outer", 0, 0);
    BView* inner = new BView(BRect(), "inner", 0, 0);
    outer->AddChild(inner);
    window->AddChild(outer);
    // A window starts hidden, and so does everything in it.
    EXPECT_TRUE(window->IsHidden());
    EXPECT_TRUE(inner->IsHidden());
    // Seen from outer, the window's own hidden state does not count, and nothing between the two
    // views is hidden.
    EXPECT_FALSE(inner->IsHidden(outer));
    window->Show();
    // Show gave this thread's lock away, so it has to be taken again before the views are touched.
    ASSERT_TRUE(window->Lock());
    EXPECT_FALSE(inner->IsHidden());
    // Hide calls are counted. Two of them make 2, one Show leaves 1 and the view is still hidden,
    // and the next reaches 0. The extra Show must stay at 0: at -1, the last Hide would only get
    // back to 0 and hide nothing.
    outer->Hide();
    outer->Hide();
    EXPECT_TRUE(inner->IsHidden());
    outer->Show();
    EXPECT_TRUE(outer->IsHidden());
    outer->Show();
    outer->Show();  // no credit for later Hide calls
    EXPECT_FALSE(inner->IsHidden());
    outer->Hide();
    EXPECT_TRUE(outer->IsHidden());
    window->Quit();
}

TEST(WindowStateTest, TypesStandForLooksAndFeels) {
    struct Case {
        window_type type;
        window_look look;
        window_feel feel;
        bool modal, floating;
    };
    const Case cases[] = {
        {B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false, false},
        {B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false, false},
        {B_MODAL_WINDOW, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, true, false},
        {B_FLOATING_WINDOW, B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL, false, true},
        {B_BORDERED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, false, false},
    };
    for (const Case& c : cases) {
        BWindow* window = NewWindow(c.type);
        EXPECT_EQ(window->Type(), c.type);
        EXPECT_EQ(window->Look(), c.look);
        EXPECT_EQ(window->Feel(), c.feel);
        EXPECT_EQ(window->IsModal(), c.modal);
        EXPECT_EQ(window->IsFloating(), c.floating);
        window->Quit();
    }
    // This pair of look and feel matches none of the window types, so the type reads as untyped,
    // while IsModal still follows from the feel.
    BWindow* window =
        new BWindow(BRect(0, 0, 9, 9), "w", B_NO_BORDER_WINDOW_LOOK, B_MODAL_ALL_WINDOW_FEEL, 0);
    EXPECT_EQ(window->Type(), B_UNTYPED_WINDOW);
    EXPECT_TRUE(window->IsModal());
    // The casts are needed because a plain number does not convert to an enum. Such values are
    // answered with a status.
    EXPECT_EQ(window->SetLook(static_cast<window_look>(2)), B_BAD_VALUE);
    EXPECT_EQ(window->SetFeel(static_cast<window_feel>(9)), B_BAD_VALUE);
    // Setting a type replaces look and feel together, which turns the modal window into a floating
    // one.
    EXPECT_EQ(window->SetType(B_FLOATING_WINDOW), B_OK);
    EXPECT_EQ(window->Look(), B_FLOATING_WINDOW_LOOK);
    EXPECT_TRUE(window->IsFloating());
    window->Quit();
}

TEST(WindowStateTest, TitleWorkspacesPulseAndFlags) {
    BWindow* window = NewWindow(B_TITLED_WINDOW, B_NOT_MOVABLE | B_NOT_CLOSABLE);
    EXPECT_STREQ(window->Title(), "test window");
    // The title also serves as the handler's name, so SetTitle has to change both.
    EXPECT_STREQ(window->Name(), "test window");
    window->SetTitle("renamed");
    EXPECT_STREQ(window->Title(), "renamed");
    EXPECT_STREQ(window->Name(), "renamed");
    // B_NOT_MOVABLE is 0x1 and B_NOT_CLOSABLE is 0x20. The literal sum also pins the values of the
    // constants.
    EXPECT_EQ(window->Flags(), 0x21u);
    EXPECT_EQ(window->Workspaces(), 1u);  // the current workspace is workspace 0
    window->SetWorkspaces(B_ALL_WORKSPACES);
    EXPECT_EQ(window->Workspaces(), 0xffffffffu);
    EXPECT_EQ(window->PulseRate(), 500000);
    // A negative rate is ignored and the default of 500000 microseconds, half a second, stays.
    window->SetPulseRate(-5);
    EXPECT_EQ(window->PulseRate(), 500000);
    window->SetPulseRate(100000);
    EXPECT_EQ(window->PulseRate(), 100000);
    window->Quit();
}

TEST(WindowStateTest, LockedByItsCreatorUntilTheFirstShow) {
    BWindow* window = NewWindow();
    EXPECT_TRUE(window->IsLocked());
    bool lockedElsewhere = true;
    // IsLocked answers for the calling thread, so another thread gets false while this one holds
    // the lock. The join makes the result ready to read.
    std::thread([&] { lockedElsewhere = window->IsLocked(); }).join();
    EXPECT_FALSE(lockedElsewhere);

    window->Show();  // runs the window's thread, which takes over
    EXPECT_FALSE(window->IsLocked());
    EXPECT_GE(window->Thread(), 0);
    EXPECT_NE(window->Thread(), static_cast<thread_id>(gettid()));
    // The creator lost its lock with Show and needs it back, since Quit has to be called on a
    // locked window.
    ASSERT_TRUE(window->Lock());
    window->Quit();
}

TEST(WindowStateTest, ShownWindowsTakeTheFrontAndTheFocus) {
    BWindow* first = NewWindow();
    BWindow* second = NewWindow();
    BWindow* shy = NewWindow(B_TITLED_WINDOW, B_AVOID_FRONT | B_AVOID_FOCUS);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->IsFront());
    first->Activate();  // hidden: nothing happens
    EXPECT_FALSE(first->IsActive());

    first->Show();
    ASSERT_TRUE(first->Lock());
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(first->IsFront());
    // Showing a second window takes both front and focus away from the first, even though this
    // thread has the first one locked.
    second->Show();
    ASSERT_TRUE(second->Lock());
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->IsFront());
    EXPECT_TRUE(second->IsActive());
    shy->Show();
    ASSERT_TRUE(shy->Lock());
    EXPECT_FALSE(shy->IsActive());
    EXPECT_FALSE(shy->IsFront());
    EXPECT_TRUE(second->IsFront());

    // A minimized window gives up front and focus. Which window would follow by itself is left
    // open here, so first is activated explicitly.
    second->Minimize(true);
    EXPECT_TRUE(second->IsMinimized());
    EXPECT_FALSE(second->IsActive());
    EXPECT_FALSE(second->IsFront());
    first->Activate();
    EXPECT_TRUE(first->IsActive());
    first->Hide();
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(first->IsHidden());
    first->Quit();
    second->Quit();
    shy->Quit();
}

TEST(WindowStateTest, InvalidatedViewsAreDrawnByTheNextUpdate) {
    std::vector<std::string> journal;
    BWindow* window = NewWindow();
    window->AddChild(new JournalView("view", &journal));
    window->Show();
    ASSERT_TRUE(window->Lock());
    // Gets the drawing caused by Show out of the way. Whatever was drawn until now is then cleared
    // from the journal, so the later entry can only come from Invalidate.
    window->UpdateIfNeeded();
    EXPECT_FALSE(window->NeedsUpdate());
    journal.clear();
    // The lock is held throughout, so the window's thread cannot draw in between, and the view
    // stays dirty until UpdateIfNeeded.
    window->ChildAt(0)->Invalidate();
    EXPECT_TRUE(window->NeedsUpdate());
    window->UpdateIfNeeded();
    EXPECT_FALSE(window->NeedsUpdate());
    EXPECT_EQ(journal, (std::vector<std::string>{"view draw"}));
    window->Quit();
}

TEST(WindowStateTest, WindowsRegisterWithTheApplication) {
    // Constructing the application sets be_app, so it has to exist before the window that is to
    // register with it.
    BApplication application("application/x-vnd.wisp-view-test");
    ASSERT_EQ(application.InitCheck(), B_OK);
    BWindow* window = NewWindow();
    // Fatal on failure, because index 0 means something only if the window is in the list.
    ASSERT_EQ(be_app->CountWindows(), 1);
    EXPECT_EQ(be_app->WindowAt(0), window);
    window->Quit();
    EXPECT_EQ(be_app->CountWindows(), 0);
}

}  // namespace
