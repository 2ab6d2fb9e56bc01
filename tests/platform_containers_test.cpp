// The platform layer's containers, replicants and screen: a box's label, a scroll view's
// layout around its target, the shelf's replicants, and the main screen with its card.
#include <Box.h>
#include <Dragger.h>
#include <Message.h>
#include <Screen.h>
#include <ScreenDriver.h>
#include <ScrollView.h>
#include <Shelf.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

namespace {

using BPrivate::ScreenDriver;

// Reports its own destruction through a flag, so a test can tell that a view was deleted and not
// merely detached. The flag is written from the destructor, so it has to outlive the view.
class WatchedView : public BView {
public:
    WatchedView(const char* name, bool* deleted)
        : BView(BRect(0, 0, 40, 12), name, B_FOLLOW_NONE, 0), fDeleted(deleted) {}
    ~WatchedView() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

TEST(BoxTest, LabelViewIsAChildThatTheNextLabelReplaces) {
    // Declared before the box, so it still exists when the box and whatever children it has left
    // are destroyed.
    bool firstGone = false;
    BBox box(BRect(0, 0, 200, 100), "box");
    BView* inside = new BView(BRect(10, 20, 50, 60), "inside", B_FOLLOW_NONE, 0);
    box.AddChild(inside);
    WatchedView* first = new WatchedView("first", &firstGone);
    ASSERT_EQ(box.SetLabel(first), B_OK);
    EXPECT_EQ(box.ChildAt(0), first);  // in front of the other children
    EXPECT_EQ(first->Frame().LeftTop(), BPoint(10, 0));
    // A refused view stays where it was: "inside" remains an ordinary child, and the label set
    // before it is still in place for the next call to replace.
    EXPECT_EQ(box.SetLabel(inside), B_BAD_VALUE);  // has a parent already
    box.SetLabel("Text");
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(box.LabelView(), nullptr);
    EXPECT_STREQ(box.Label(), "Text");

    // The view form and the text form exclude each other. Setting the text cleared LabelView(),
    // and setting this view makes Label() null.
    BView* second = new BView(BRect(0, 0, 30, 10), "second", B_FOLLOW_NONE, 0);
    ASSERT_EQ(box.SetLabel(second), B_OK);
    EXPECT_EQ(box.Label(), nullptr);
    // A label view that the application takes out is no longer the label.
    box.RemoveChild(second);
    EXPECT_EQ(box.LabelView(), nullptr);
    // Taking the view out of the box hands it back to the test, which therefore has to delete it.
    delete second;
}

TEST(ScrollViewTest, FramesTheTargetAndItsBars) {
    BView* target = new BView(BRect(10, 10, 110, 60), "target", B_FOLLOW_ALL, 0);
    // The scroll view is built around a target that already has a frame. It takes its own position
    // from that frame and then moves the target into its own coordinates, from (10, 10) to (2, 2).
    BScrollView scroller("scroller", target, B_FOLLOW_NONE, 0, true, true, B_FANCY_BORDER);
    // The target's frame grown by the border (2) and the bars (14).
    EXPECT_EQ(scroller.Frame(), BRect(8, 8, 112 + 14, 62 + 14));
    EXPECT_EQ(target->Parent(), &scroller);
    EXPECT_EQ(target->Frame(), BRect(2, 2, 102, 52));
    BScrollBar* vertical = scroller.ScrollBar(B_VERTICAL);
    BScrollBar* horizontal = scroller.ScrollBar(B_HORIZONTAL);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_STREQ(vertical->Name(), "_VSB_");
    EXPECT_STREQ(horizontal->Name(), "_HSB_");
    // The bar starts one pixel past the target's right edge, at 102 + 1 = 103, and is 14 pixels
    // wide, so it ends at 116. Its height follows the target's, 2 to 52. The horizontal bar is
    // placed the same way below.
    EXPECT_EQ(vertical->Frame(), BRect(103, 2, 116, 52));
    EXPECT_EQ(horizontal->Frame(), BRect(2, 53, 102, 66));
    vertical->SetValue(30);
    EXPECT_EQ(target->Bounds().top, 30);

    // Without a border the target and the bars move out to the edges.
    scroller.SetBorder(B_NO_BORDER);
    // The scroll view keeps its size, 118 by 68 from edge to edge. Taking off 14 for each bar
    // leaves 104 by 54 for the target, and the vertical bar starts at 105.
    EXPECT_EQ(target->Frame(), BRect(0, 0, 104, 54));
    EXPECT_EQ(vertical->Frame().left, 105);
    EXPECT_EQ(scroller.SetBorderHighlighted(true), B_ERROR);

    // A new target takes the old one's place; the caller owns the old one again.
    BView* other = new BView(BRect(0, 0, 10, 10), "other", B_FOLLOW_ALL, 0);
    scroller.SetTarget(other);
    EXPECT_EQ(scroller.Target(), other);
    EXPECT_EQ(vertical->Target(), other);
    EXPECT_EQ(target->Parent(), nullptr);
    delete target;
}

TEST(ScrollViewTest, RefusesATargetThatHasAParent) {
    BView parent(BRect(0, 0, 100, 100), "parent", B_FOLLOW_NONE, 0);
    BView* child = new BView(BRect(0, 0, 10, 10), "child", B_FOLLOW_NONE, 0);
    parent.AddChild(child);
    // The scroll view is still built, with its vertical bar but without a target. The child stays
    // with its first parent, which remains its owner.
    BScrollView scroller("scroller", child, B_FOLLOW_NONE, 0, false, true);
    EXPECT_EQ(scroller.Target(), nullptr);
    EXPECT_EQ(child->Parent(), &parent);
    EXPECT_EQ(scroller.ScrollBar(B_VERTICAL)->Target(), nullptr);
}

TEST(ShelfTest, ReplicantsIdsAndDirtyState) {
    // The container is declared before the shelf that works on it, so it is destroyed after the
    // shelf.
    BView container(BRect(0, 0, 100, 100), "desk", B_FOLLOW_NONE, 0);
    BShelf shelf(&container);
    EXPECT_EQ(shelf.AddReplicant(nullptr, BPoint(0, 0)), B_BAD_VALUE);
    // These messages hold no archived data, so no view can be made from them. The shelf accepts
    // them all the same, as zombies, until SetAllowsZombies(false) below.
    BMessage* first = new BMessage('arcv');
    BMessage* second = new BMessage('arcv');
    ASSERT_EQ(shelf.AddReplicant(first, BPoint(1, 1)), B_OK);
    ASSERT_EQ(shelf.AddReplicant(second, BPoint(2, 2)), B_OK);
    EXPECT_TRUE(shelf.IsDirty());
    EXPECT_EQ(shelf.Save(), B_OK);
    EXPECT_FALSE(shelf.IsDirty());

    // The outputs start with values that differ from the expected ones, so the checks show that
    // ReplicantAt() wrote to them even though no view exists.
    BView* view = &container;
    uint32 id = 0;
    status_t error = B_OK;
    EXPECT_EQ(shelf.ReplicantAt(1, &view, &id, &error), second);
    EXPECT_EQ(view, nullptr);  // a zombie: no view came to life
    EXPECT_EQ(error, B_ERROR);
    // IndexOf() finds a replicant by its id or by its message pointer. The id comes from
    // ReplicantAt(), not from the index.
    EXPECT_EQ(shelf.IndexOf(id), 1);
    EXPECT_EQ(shelf.IndexOf(first), 0);
    EXPECT_EQ(shelf.ReplicantAt(5, nullptr, &id, &error), nullptr);
    EXPECT_EQ(error, B_BAD_INDEX);

    EXPECT_EQ(shelf.DeleteReplicant(first), B_OK);
    EXPECT_EQ(shelf.CountReplicants(), 1);
    // This overload takes an index. One replicant is left, so 0 is the last valid index and 7 is
    // refused.
    EXPECT_EQ(shelf.DeleteReplicant(7), B_BAD_INDEX);
    shelf.SetAllowsZombies(false);
    // The same kind of message that was accepted above is now refused, and the count shows that
    // the failed call left no entry behind.
    EXPECT_EQ(shelf.AddReplicant(new BMessage('arcv'), BPoint(0, 0)), B_ERROR);
    EXPECT_EQ(shelf.CountReplicants(), 1);
}

TEST(DraggerTest, DrawnIsOneSettingForTheProcess) {
    EXPECT_TRUE(BDragger::AreDraggersDrawn());
    // The setting outlives this test, so it is shown again at the end; otherwise later tests in
    // the process would start with the draggers hidden.
    EXPECT_EQ(BDragger::HideAllDraggers(), B_OK);
    EXPECT_FALSE(BDragger::AreDraggersDrawn());
    EXPECT_EQ(BDragger::ShowAllDraggers(), B_OK);
    EXPECT_TRUE(BDragger::AreDraggersDrawn());
}

// The driver's state is static and shared by the whole process. Resetting it on both sides gives a
// test the default mode and card, and leaves no changed mode or forced error to the next one.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenDriver::Reset(); }
    void TearDown() override { ScreenDriver::Reset(); }
};

TEST_F(ScreenTest, OneMainScreenSharedByEveryObject) {
    // The cast gives the null pointer a window type, which selects the constructor that takes a
    // window. Without a window the object still stands for the main screen.
    BScreen screen, byWindow(static_cast<BWindow*>(nullptr)), other(screen_id{3});
    EXPECT_TRUE(screen.IsValid());
    EXPECT_TRUE(byWindow.IsValid());
    EXPECT_FALSE(other.IsValid());
    EXPECT_EQ(screen.SetToNext(), B_ERROR);
    EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
    EXPECT_EQ(screen.ColorSpace(), B_RGB32);

    display_mode mode;
    ASSERT_EQ(screen.GetMode(&mode), B_OK);
    // The change is made through one object and read through another. Display sizes count pixels
    // while a frame holds the last coordinate, so 800 by 600 becomes (0, 0, 799, 599).
    mode.timing.h_display = 800;
    mode.timing.v_display = 600;
    mode.space = B_CMAP8;
    EXPECT_EQ(screen.SetMode(&mode), B_OK);
    EXPECT_EQ(byWindow.Frame(), BRect(0, 0, 799, 599));
    EXPECT_EQ(byWindow.ColorSpace(), B_CMAP8);

    mode.virtual_width = 100;  // smaller than the display
    EXPECT_EQ(screen.SetMode(&mode), B_BAD_VALUE);
    // The width is made acceptable again, so that the colour space is the reason for the next
    // refusal.
    mode.virtual_width = 1024;
    mode.space = B_YCbCr422;
    EXPECT_EQ(screen.SetMode(&mode), B_BAD_VALUE);

    // An invalid screen answers nothing.
    EXPECT_EQ(other.GetMode(&mode), B_ERROR);
    EXPECT_EQ(other.ColorSpace(), B_NO_COLOR_SPACE);
    EXPECT_FALSE(other.Frame().IsValid());
    EXPECT_EQ(other.DPMSCapabilites(), 0u);
}

TEST_F(ScreenTest, PowerStatesFollowTheCardsCapabilities) {
    BScreen screen;
    EXPECT_EQ(screen.DPMSState(), static_cast<uint32>(B_DPMS_ON));
    EXPECT_EQ(screen.SetDPMS(B_DPMS_SUSPEND), B_OK);
    EXPECT_EQ(screen.DPMSState(), static_cast<uint32>(B_DPMS_SUSPEND));
    EXPECT_EQ(screen.SetDPMS(B_DPMS_ON | B_DPMS_OFF), B_BAD_VALUE);  // one state at a time
    // Narrowing the capabilities does not touch the current state: the screen stays suspended, and
    // the refused request for B_DPMS_OFF does not change that either.
    ScreenDriver::SetDPMSCapabilities(B_DPMS_ON);
    EXPECT_EQ(screen.SetDPMS(B_DPMS_OFF), B_BAD_VALUE);
    EXPECT_EQ(screen.DPMSState(), static_cast<uint32>(B_DPMS_SUSPEND));
}

TEST_F(ScreenTest, TheCardCanFailAndBeReset) {
    BScreen screen;
    accelerant_device_info info;
    display_mode mode;
    // The two errors are separate settings, each returned by its own query, and one Reset() clears
    // both.
    ScreenDriver::SetDeviceInfoError(B_DEV_NOT_READY);
    ScreenDriver::SetModeError(B_NO_MEMORY);
    EXPECT_EQ(screen.GetDeviceInfo(&info), B_DEV_NOT_READY);
    EXPECT_EQ(screen.GetMode(&mode), B_NO_MEMORY);
    ScreenDriver::Reset();
    ASSERT_EQ(screen.GetDeviceInfo(&info), B_OK);
    EXPECT_STREQ(info.name, "Wisp Display");
    EXPECT_EQ(screen.GetMode(&mode), B_OK);

    // Zeroed first, so the fields that the test does not name hold no stray values when the driver
    // takes the structure.
    accelerant_device_info other = {};
    strcpy(other.name, "Other Card");
    ScreenDriver::SetDeviceInfo(other);
    ASSERT_EQ(screen.GetDeviceInfo(&info), B_OK);
    EXPECT_STREQ(info.name, "Other Card");

    uint32 low = 0, high = 0;
    // The limits are asked for the mode that GetMode() filled in above, and its own pixel clock
    // must lie strictly between them.
    ASSERT_EQ(screen.GetPixelClockLimits(&mode, &low, &high), B_OK);
    EXPECT_LT(low, mode.timing.pixel_clock);
    EXPECT_GT(high, mode.timing.pixel_clock);
    // GetModeList() allocates the array and the caller owns it. It is released with free(), not
    // delete.
    display_mode* modes = nullptr;
    uint32 count = 0;
    ASSERT_EQ(screen.GetModeList(&modes, &count), B_OK);
    EXPECT_EQ(count, 12u);
    free(modes);
}

}  // namespace
