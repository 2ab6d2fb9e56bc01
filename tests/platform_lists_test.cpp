// The platform layer's lists, menus and tabs: selection and its messages, the outline's
// shown items, menus in radio mode and labelled from their marked item, menu ownership, and
// tab views with their container.
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <OutlineListView.h>
#include <PopUpMenu.h>
#include <TabView.h>
#include <Window.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/MessageRecorder.h"

namespace {

using wisp_test::MessageRecorder;

// Reads the values stored under "index" until the lookup fails, keeping their order. A message
// without any gives an empty vector, which is how a cleared selection shows up.
std::vector<int32> Indexes(const BMessage& message) {
    std::vector<int32> indexes;
    int32 index = 0;
    for (int32 i = 0; message.FindInt32("index", i, &index) == B_OK; i++) indexes.push_back(index);
    return indexes;
}

// CurrentSelection(i) gives the i-th selected index and a negative number past the last, which
// ends the loop.
std::vector<int32> Selection(const BListView& list) {
    std::vector<int32> selected;
    for (int32 i = 0; list.CurrentSelection(i) >= 0; i++)
        selected.push_back(list.CurrentSelection(i));
    return selected;
}

// Five messages are expected, in this order: select 0, extend to 1, invoke, switch to single
// selection, remove the selected item. The calls that change nothing must not add to them.
TEST(ListViewTest, SelectionMessagesAndInvocation) {
    MessageRecorder* recorder = MessageRecorder::Start();
    BListView list(BRect(0, 0, 100, 100), "list", B_MULTIPLE_SELECTION_LIST);
    BStringItem a("a"), b("b"), c("c");
    ASSERT_TRUE(list.AddItem(&a));
    ASSERT_TRUE(list.AddItem(&c));
    // Inserting at 1 makes the order a, b, c, so index 2 below is the disabled item c.
    ASSERT_TRUE(list.AddItem(&b, 1));
    EXPECT_FALSE(list.AddItem(&a));  // already in the list
    EXPECT_FALSE(list.AddItem(nullptr));
    list.SetSelectionMessage(new BMessage('sele'));
    list.SetInvocationMessage(new BMessage('invk'));
    ASSERT_EQ(list.SetTarget(recorder), B_OK);

    c.SetEnabled(false);
    list.Select(0);
    list.Select(0);        // no change: no message
    list.Select(2, true);  // disabled: not selected
    // The second argument extends the selection; without it item 0 would be deselected.
    list.Select(1, true);
    EXPECT_EQ(Selection(list), (std::vector<int32>{0, 1}));
    ASSERT_EQ(list.Invoke(), B_OK);
    list.SetListType(B_SINGLE_SELECTION_LIST);  // keeps the first selected item
    EXPECT_EQ(Selection(list), (std::vector<int32>{0}));
    list.RemoveItem(&a);  // a selected item leaves: the selection changes
    EXPECT_FALSE(a.IsSelected());
    EXPECT_EQ(list.CurrentSelection(), -1);

    // Messages go to the recorder, so the test waits for them here and checks contents afterwards.
    // The size is asserted first because the indexing below needs all five.
    std::vector<BMessage> received = recorder->WaitFor(5);
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0].what, 'sele');
    EXPECT_EQ(Indexes(received[0]), (std::vector<int32>{0}));
    EXPECT_EQ(Indexes(received[1]), (std::vector<int32>{0, 1}));
    EXPECT_EQ(received[2].what, 'invk');
    // The invocation message carries the whole selection as it was when Invoke() ran, before the
    // list type changed.
    EXPECT_EQ(Indexes(received[2]), (std::vector<int32>{0, 1}));
    EXPECT_EQ(Indexes(received[3]), (std::vector<int32>{0}));
    EXPECT_EQ(received[4].what, 'sele');
    EXPECT_TRUE(Indexes(received[4]).empty());
    if (recorder->Lock()) recorder->Quit();
    // The items are locals declared after the list and so are destroyed before it. Emptying the
    // list drops its pointers while they are still valid.
    list.MakeEmpty();
}

TEST(ListViewTest, ItemFramesStackFromTheTop) {
    BListView list(BRect(0, 0, 100, 100), "list");
    BStringItem a("a"), b("b");
    list.AddItem(&a);
    list.AddItem(&b);
    // The height changes after the item was added, so frames must follow the present height: a
    // covers 0 to 19 and b starts at 20.
    a.SetHeight(20);
    EXPECT_EQ(list.ItemFrame(1), BRect(0, 20, 100, 20 + b.Height() - 1));
    EXPECT_EQ(list.IndexOf(BPoint(5, 25)), 1);
    // A point below the last item belongs to no item, so the answer is -1 and not the last index.
    EXPECT_EQ(list.IndexOf(BPoint(5, 500)), -1);
    EXPECT_FALSE(list.ItemFrame(2).IsValid());
    list.MakeEmpty();
}

TEST(OutlineListViewTest, CollapsedItemsHideWhatIsUnderThem) {
    // The full list becomes fruit, apple, seed, pear, veg. Two sets of indexes are in play: the
    // FullList calls count every item, the plain ones only those shown.
    BOutlineListView outline(BRect(0, 0, 100, 100), "outline");
    BStringItem fruit("fruit"), apple("apple"), pear("pear"), seed("seed"), veg("veg");
    outline.AddItem(&fruit);
    outline.AddItem(&veg);
    ASSERT_TRUE(outline.AddUnder(&apple, &fruit));
    ASSERT_TRUE(outline.AddUnder(&pear, &fruit));
    ASSERT_TRUE(outline.AddUnder(&seed, &apple));
    // Under its superitem, after what is already there.
    EXPECT_EQ(outline.FullListIndexOf(&pear), 3);
    EXPECT_EQ(outline.FullListIndexOf(&veg), 4);
    EXPECT_EQ(seed.OutlineLevel(), 2u);
    EXPECT_EQ(outline.Superitem(&seed), &apple);
    EXPECT_EQ(outline.Superitem(&veg), nullptr);
    // With false the count takes in every level: apple, seed and pear. With true it stops at
    // direct children, apple and pear.
    EXPECT_EQ(outline.CountItemsUnder(&fruit, false), 3);
    EXPECT_EQ(outline.CountItemsUnder(&fruit, true), 2);
    EXPECT_EQ(outline.ItemUnderAt(&fruit, true, 1), &pear);

    outline.Select(outline.IndexOf(&seed));
    // Seed leaves the shown items, 5 down to 4, but keeps its place in the full list, so expanding
    // puts it back at index 2.
    outline.Collapse(&apple);
    EXPECT_EQ(outline.CountItems(), 4);
    EXPECT_FALSE(outline.HasItem(&seed));
    EXPECT_FALSE(seed.IsSelected());  // a hidden item loses its selection
    outline.Expand(&apple);
    EXPECT_EQ(outline.IndexOf(&seed), 2);

    // Fruit, apple, seed and pear all go, leaving one of the five items in the full list.
    EXPECT_EQ(outline.RemoveItem(0), &fruit);  // with everything under it
    EXPECT_EQ(outline.FullListCountItems(), 1);
    EXPECT_EQ(outline.ItemAt(0), &veg);
    outline.MakeEmpty();
}

// Tells when it is deleted.
class WatchedItem : public BMenuItem {
public:
    // The flag belongs to the caller and must outlive the item, since the destructor writes to it.
    WatchedItem(const char* label, bool* deleted) : BMenuItem(label, nullptr), fDeleted(deleted) {}
    ~WatchedItem() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

// Ownership runs down the tree: deleting the top menu deletes the item holding the submenu, then
// the submenu and its items. A removed item drops out of that chain.
TEST(MenuTest, OwnsItemsAndSubmenus) {
    bool inSubmenu = false, removed = false;
    BMenu* menu = new BMenu("top");
    BMenu* submenu = new BMenu("sub");
    submenu->AddItem(new WatchedItem("deep", &inSubmenu));
    // Adding a menu wraps it in a new item that takes its label from the menu's name.
    ASSERT_TRUE(menu->AddItem(submenu));
    EXPECT_STREQ(menu->ItemAt(0)->Label(), "sub");
    EXPECT_EQ(submenu->Supermenu(), menu);
    EXPECT_FALSE(menu->AddItem(submenu));  // held by an item already
    WatchedItem* loose = new WatchedItem("loose", &removed);
    menu->AddItem(loose);
    // Removal hands the item back to the caller, which has to delete it, as the end of the test
    // does.
    EXPECT_TRUE(menu->RemoveItem(loose));
    EXPECT_EQ(loose->Menu(), nullptr);
    // The search goes down into submenus, since "deep" is not an item of the top menu itself.
    EXPECT_EQ(menu->FindItem("deep"), submenu->ItemAt(0));
    menu->SetEnabled(false);
    EXPECT_FALSE(submenu->ItemAt(0)->IsEnabled());  // through the supermenu
    delete menu;
    EXPECT_TRUE(inSubmenu);
    EXPECT_FALSE(removed);
    delete loose;
    EXPECT_TRUE(removed);
}

TEST(MenuTest, RadioModeAndLabelFromMarked) {
    // The pop-up menu is in radio mode and labelled from its marked item by default. Until
    // something is marked, the field shows the menu's own name.
    BMenuField field(BRect(0, 0, 200, 20), "field", "Size:", new BPopUpMenu("Pick one"));
    BMenu* menu = field.Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(field.MenuItem()->Label(), "Pick one");
    BMenuItem* small = new BMenuItem("Small", nullptr);
    BMenuItem* large = new BMenuItem("Large", nullptr);
    menu->AddItem(small);
    menu->AddItem(large);
    small->SetMarked(true);
    // Marking one item must unmark the other, and the field's label follows the mark.
    large->SetMarked(true);
    EXPECT_FALSE(small->IsMarked());
    EXPECT_EQ(menu->FindMarked(), large);
    EXPECT_STREQ(field.MenuItem()->Label(), "Large");
    // Invoking an item of a radio menu marks it, even without a message to send.
    EXPECT_EQ(small->Invoke(), B_BAD_VALUE);
    EXPECT_TRUE(small->IsMarked());
    EXPECT_STREQ(field.MenuItem()->Label(), "Small");
    // Disabling the field reaches the menu and its items. Invoke() now answers B_NOT_ALLOWED
    // rather than B_BAD_VALUE, so the enabled check comes before the one for a missing message.
    field.SetEnabled(false);
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_EQ(small->Invoke(), B_NOT_ALLOWED);
}

TEST(MenuTest, ItemsWithoutTargetSendToTheMenusWindow) {
    MessageRecorder* recorder = MessageRecorder::Start();
    BMenu menu("alone");
    BMenuItem* item = new BMenuItem("Go", new BMessage('go  '), 'G');
    // Occupies index 0, so the index 1 found in the message is really the item's position and not
    // a default.
    menu.AddItem(new BMenuItem("First", nullptr));
    menu.AddItem(item);
    uint32 modifiers = 0;
    // A shortcut given without modifiers reports the command key alone.
    EXPECT_EQ(item->Shortcut(&modifiers), 'G');
    EXPECT_EQ(modifiers, static_cast<uint32>(B_COMMAND_KEY));
    EXPECT_EQ(item->Invoke(), B_BAD_PORT_ID);  // no target, no window
    // Sets the target on the items themselves, so the Invoke() that failed just above now
    // succeeds.
    ASSERT_EQ(menu.SetTargetForItems(recorder), B_OK);
    ASSERT_EQ(item->Invoke(), B_OK);
    std::vector<BMessage> received = recorder->WaitFor(1);
    ASSERT_EQ(received.size(), 1u);
    int32 index = -1;
    EXPECT_EQ(received[0].FindInt32("index", &index), B_OK);
    EXPECT_EQ(index, 1);
    if (recorder->Lock()) recorder->Quit();
}

TEST(MenuTest, ColumnAndRowLayouts) {
    BMenu column("column");
    column.AddItem(new BMenuItem("One", nullptr));
    column.AddSeparatorItem();
    column.AddItem(new BMenuItem("Two", nullptr));
    // Frames are read once all items are in, because the widest item sets the width of the whole
    // column. Edges are inclusive, so each item starts one past the bottom of the one before.
    BRect first = column.ItemAt(0)->Frame(), separator = column.ItemAt(1)->Frame(),
          last = column.ItemAt(2)->Frame();
    EXPECT_EQ(separator.top, first.bottom + 1);
    EXPECT_EQ(last.top, separator.bottom + 1);
    EXPECT_LT(separator.Height(), first.Height());
    EXPECT_EQ(first.Width(), last.Width());
    EXPECT_EQ(column.Bounds().Height(), last.bottom);  // the menu fits its items
    EXPECT_FALSE(column.ItemAt(1)->IsEnabled());

    // The height of 50 asked for here gives way to the height of the items, while the width of 300
    // stays.
    BMenuBar bar(BRect(0, 0, 300, 50), "bar");
    bar.AddItem(new BMenu("File"));
    bar.AddItem(new BMenu("Edit"));
    EXPECT_EQ(bar.ItemAt(1)->Frame().left, bar.ItemAt(0)->Frame().right + 1);
    EXPECT_EQ(bar.Bounds().Width(), 300);  // following left and right: only the height fits
    EXPECT_EQ(bar.Bounds().Height(), bar.ItemAt(0)->Frame().bottom);
}

// Tells when it is deleted.
class WatchedView : public BView {
public:
    // The 10 by 10 frame is smaller than the container, so equal bounds later show that the tab
    // view resized it.
    WatchedView(const char* name, bool* deleted)
        : BView(BRect(0, 0, 10, 10), name, B_FOLLOW_ALL, 0), fDeleted(deleted) {}
    ~WatchedView() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

TEST(TabViewTest, SelectedTabShowsItsViewInTheContainer) {
    bool firstGone = false, secondGone = false;
    BTabView* tabs = new BTabView(BRect(0, 0, 200, 100), "tabs");
    WatchedView* first = new WatchedView("first", &firstGone);
    WatchedView* second = new WatchedView("second", &secondGone);
    // The first tab added becomes the selected one. Only the selected tab's view has a parent; the
    // others are held by their tabs alone.
    tabs->AddTab(first);
    tabs->AddTab(second);
    BView* container = tabs->ContainerView();
    EXPECT_EQ(first->Parent(), container);
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_EQ(first->Bounds(), container->Bounds());
    // Detaches the old view before the new one takes its place, so the container never keeps both.
    tabs->Select(1);
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(second->Parent(), container);
    EXPECT_TRUE(tabs->TabAt(1)->IsSelected());
    EXPECT_EQ(tabs->FocusTab(), 1);

    // Removing the selected tab selects another; the caller owns the tab.
    BTab* removed = tabs->RemoveTab(1);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(tabs->Selection(), 0);
    EXPECT_EQ(first->Parent(), container);
    EXPECT_EQ(second->Parent(), nullptr);
    // A tab deletes its view along with itself, even when the view is not attached anywhere.
    delete removed;
    EXPECT_TRUE(secondGone);

    // The tab's label is the name of its view, so renaming one renames the other.
    tabs->TabAt(0)->SetLabel("renamed");
    EXPECT_STREQ(first->Name(), "renamed");
    delete tabs;
    EXPECT_TRUE(firstGone);
}

TEST(TabViewTest, TabsDeletedInPlaceLeaveTheirTabView) {
    BTabView tabs(BRect(0, 0, 200, 100), "tabs", B_WIDTH_FROM_LABEL);
    tabs.AddTab(new BView(BRect(0, 0, 10, 10), "a", B_FOLLOW_ALL, 0));
    tabs.AddTab(new BView(BRect(0, 0, 10, 10), "bb", B_FOLLOW_ALL, 0));
    EXPECT_EQ(tabs.TabFrame(1).left, tabs.TabFrame(0).right + 1);
    // With widths taken from labels, "a" makes a narrower tab than "bb".
    EXPECT_LT(tabs.TabFrame(0).Width(), tabs.TabFrame(1).Width());
    // The tab must take itself out of the tab view's list as it goes, or TabAt(0) would return a
    // dangling pointer. The remaining tab moves down to index 0 and is selected.
    delete tabs.TabAt(0);
    EXPECT_EQ(tabs.CountTabs(), 1);
    EXPECT_STREQ(tabs.TabAt(0)->Label(), "bb");
    EXPECT_EQ(tabs.Selection(), 0);
    // A container taken out of the tab view is not handed out any more.
    BView* container = tabs.ContainerView();
    tabs.RemoveChild(container);
    EXPECT_EQ(tabs.ContainerView(), nullptr);
    // Puts the container back under the tab view, which recognises it again and deletes it with
    // its other children.
    tabs.AddChild(container);
    EXPECT_EQ(tabs.ContainerView(), container);
}

}  // namespace
