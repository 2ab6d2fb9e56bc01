// The platform layer's controls: invocation, the window as the default target, radio groups,
// keyboard presses, the slider's limits, position and messages, scroll bars that scroll their
// target, status bars and colour controls.
#include <Button.h>
#include <CheckBox.h>
#include <ColorControl.h>
#include <Control.h>
#include <InterfaceDefs.h>
#include <PictureButton.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <Slider.h>
#include <StatusBar.h>
#include <Window.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/MessageRecorder.h"

namespace {

using wisp_test::MessageRecorder;

constexpr uint32 kInvoked = 'invk';
constexpr uint32 kModified = 'modi';

// Calls KeyDown() directly with a single byte, so the view needs neither a window nor the focus to
// be tested.
void Press(BView* view, char key) { view->KeyDown(&key, 1); }

// A recorder for the test's messages, ended with the test.
class ControlMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { recorder = MessageRecorder::Start(); }
    void TearDown() override {
        // Quit() has to be called with the looper locked, and it ends the recorder, so the fixture
        // does not delete it.
        if (recorder->Lock()) recorder->Quit();
    }
    MessageRecorder* recorder = nullptr;
};

TEST_F(ControlMessagesTest, InvokeSendsACopyWithTimeAndSource) {
    // The control takes over the message it is given. The one passed to Invoke() below stays the
    // caller's, so it can live on the stack.
    BControl control(BRect(0, 0, 10, 10), "c", "C", new BMessage(kInvoked), B_FOLLOW_NONE, 0);
    ASSERT_EQ(control.SetTarget(recorder), B_OK);
    ASSERT_EQ(control.Invoke(), B_OK);
    BMessage other('othr');
    ASSERT_EQ(control.Invoke(&other), B_OK);
    control.SetEnabled(false);
    // A disabled control refuses to send, so two messages are expected although Invoke() is called
    // three times.
    EXPECT_EQ(control.Invoke(), B_NOT_ALLOWED);

    std::vector<BMessage> received = recorder->WaitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].what, kInvoked);
    EXPECT_EQ(received[1].what, 'othr');
    void* source = nullptr;
    EXPECT_EQ(received[0].FindPointer("source", &source), B_OK);
    // The source is a plain pointer to the control, meaningful to a receiver in the same process
    // while the control exists.
    EXPECT_EQ(source, static_cast<void*>(&control));
    int64 when = 0;
    EXPECT_EQ(received[0].FindInt64("when", &when), B_OK);
    // The time and source are added to the copy that is sent. Added to the stored message, they
    // would pile up with every invocation.
    EXPECT_GT(when, 0);
    // The control's own message is untouched.
    EXPECT_EQ(control.Message()->CountNames(B_ANY_TYPE), 0);
}

TEST_F(ControlMessagesTest, KeysPressButtonsAndToggleCheckBoxes) {
    BButton button(BRect(0, 0, 10, 10), "b", "OK", new BMessage('butn'));
    BCheckBox check(BRect(0, 0, 10, 10), "c", "Check", new BMessage('chck'));
    // The picture button accepts null pictures, which is enough here because nothing is drawn.
    BPictureButton twoState(BRect(0, 0, 10, 10), "p", nullptr, nullptr, new BMessage('pict'),
                            B_TWO_STATE_BUTTON);
    for (BControl* control : std::vector<BControl*>{&button, &check, &twoState})
        ASSERT_EQ(control->SetTarget(recorder), B_OK);
    Press(&button, B_ENTER);
    Press(&check, B_SPACE);
    EXPECT_EQ(check.Value(), B_CONTROL_ON);
    // An unrelated key neither changes the value nor sends anything, so the messages add up to
    // four: one from the button, two from the check box and one from the picture button.
    Press(&check, 'x');  // not a key of the check box
    EXPECT_EQ(check.Value(), B_CONTROL_ON);
    Press(&check, B_SPACE);
    EXPECT_EQ(check.Value(), B_CONTROL_OFF);
    Press(&twoState, B_SPACE);
    EXPECT_EQ(twoState.Value(), B_CONTROL_ON);

    std::vector<BMessage> received = recorder->WaitFor(4);
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].what, 'butn');
    EXPECT_EQ(received[1].what, 'chck');
    EXPECT_EQ(received[2].what, 'chck');
    EXPECT_EQ(received[3].what, 'pict');
}

TEST_F(ControlMessagesTest, SliderKeysSendTheModificationThenTheInvocation) {
    BSlider slider(BRect(0, 0, 100, 30), "s", "S", new BMessage(kInvoked), 0, 10);
    slider.SetModificationMessage(new BMessage(kModified));
    // With steps of 4 the value goes 0, 4, 8 and then 10, since 12 is beyond the maximum. The
    // fourth press changes nothing, and B_HOME goes back to 0.
    slider.SetKeyIncrementValue(4);
    ASSERT_EQ(slider.SetTarget(recorder), B_OK);
    Press(&slider, B_RIGHT_ARROW);
    Press(&slider, B_RIGHT_ARROW);
    Press(&slider, B_RIGHT_ARROW);  // held at the maximum
    EXPECT_EQ(slider.Value(), 10);
    Press(&slider, B_RIGHT_ARROW);  // no move, no message
    Press(&slider, B_HOME);
    EXPECT_EQ(slider.Value(), 0);

    // Four presses moved the slider and each sent two messages, which makes eight.
    std::vector<BMessage> received = recorder->WaitFor(8);
    ASSERT_EQ(received.size(), 8u);
    // The messages come in pairs: the modification at the even index, the invocation right after
    // it.
    for (size_t i = 0; i < received.size(); i += 2) {
        EXPECT_EQ(received[i].what, kModified);
        EXPECT_EQ(received[i + 1].what, kInvoked);
    }
}

TEST(ControlTargetTest, WindowIsTheDefaultTarget) {
    BWindow window(BRect(0, 0, 100, 100), "w", B_TITLED_WINDOW, 0);
    BControl* own = new BControl(BRect(0, 0, 10, 10), "own", "O", nullptr, B_FOLLOW_NONE, 0);
    BControl* plain = new BControl(BRect(0, 0, 10, 10), "plain", "P", nullptr, B_FOLLOW_NONE, 0);
    BHandler handler("handler");
    // The handler joins the window's looper before it becomes a target, so that messages to it
    // have a looper to be delivered through.
    window.AddHandler(&handler);
    // Set before the control is attached. Attaching gives the window as target to a control
    // without one, and must not replace this choice.
    own->SetTarget(&handler);
    window.AddChild(own);
    window.AddChild(plain);
    EXPECT_EQ(plain->Target(), &window);
    EXPECT_EQ(own->Target(), &handler);
    // The handler is declared after the window and so is destroyed first. It is taken out here so
    // that the window does not keep a pointer to it.
    window.RemoveHandler(&handler);
}

TEST(RadioButtonTest, OneOnAmongSiblings) {
    BView group(BRect(0, 0, 100, 100), "group", B_FOLLOW_NONE, 0);
    BRadioButton* a = new BRadioButton(BRect(0, 0, 10, 10), "a", "A", nullptr);
    BRadioButton* b = new BRadioButton(BRect(0, 20, 10, 30), "b", "B", nullptr);
    BCheckBox* other = new BCheckBox(BRect(0, 40, 10, 50), "x", "X", nullptr);
    group.AddChild(a);
    // The check box sits between the two radio buttons, so the search for siblings has to pass
    // over it without ending there or switching it off.
    group.AddChild(other);
    group.AddChild(b);
    other->SetValue(B_CONTROL_ON);
    a->SetValue(B_CONTROL_ON);
    // Here a key press turns the button on and so turns its sibling off; the window case below
    // gets the same result from SetValue() alone.
    Press(b, B_SPACE);
    EXPECT_EQ(a->Value(), B_CONTROL_OFF);
    EXPECT_EQ(b->Value(), B_CONTROL_ON);
    EXPECT_EQ(other->Value(), B_CONTROL_ON);  // not a radio button

    // At the top of a window there is no Parent(): the siblings still form the group.
    BWindow window(BRect(0, 0, 100, 100), "w", B_TITLED_WINDOW, 0);
    BRadioButton* c = new BRadioButton(BRect(0, 0, 10, 10), "c", "C", nullptr);
    BRadioButton* d = new BRadioButton(BRect(0, 20, 10, 30), "d", "D", nullptr);
    window.AddChild(c);
    window.AddChild(d);
    c->SetValue(B_CONTROL_ON);
    d->SetValue(B_CONTROL_ON);
    EXPECT_EQ(c->Value(), B_CONTROL_OFF);
}

TEST(SliderTest, LimitsPositionAndThumb) {
    // The range spans 200, so position 0.25 is -100 + 0.25 * 200 = -50. A position below 0 is held
    // at 0, which is the minimum.
    BSlider slider(BRect(0, 0, 112, 30), "s", nullptr, nullptr, -100, 100);
    EXPECT_EQ(slider.Value(), -100);  // starts at the minimum
    slider.SetValue(500);
    EXPECT_EQ(slider.Value(), 100);
    slider.SetPosition(0.25f);
    EXPECT_EQ(slider.Value(), -50);
    EXPECT_FLOAT_EQ(slider.Position(), 0.25f);
    slider.SetPosition(-3);
    EXPECT_EQ(slider.Value(), -100);
    // New limits also correct the current value: -100 lies below the new minimum and becomes 0.
    slider.SetLimits(0, 10);
    EXPECT_EQ(slider.Value(), 0);
    // The thumb moves along the bar with the value.
    BRect bar = slider.BarFrame();
    slider.SetValue(10);
    // At the maximum, the point 6 pixels in from the thumb's left edge stands on the right end of
    // the bar, so the thumb reaches past the bar.
    EXPECT_FLOAT_EQ(slider.ThumbFrame().left + 6, bar.right);
    // With equal limits the usual fraction would be 0 / 0, so this case needs an answer of its
    // own.
    slider.SetLimits(5, 5);  // no range: the position is 0
    EXPECT_FLOAT_EQ(slider.Position(), 0);
    slider.SetLimits(10, -10);  // a maximum below the minimum is the minimum
    int32 low = 0, high = 0;
    slider.GetLimits(&low, &high);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 10);
}

TEST(SliderTest, FillColourAndHashMarksFrame) {
    BSlider slider(BRect(0, 0, 100, 50), "s", "Label", nullptr, 0, 10);
    rgb_color color = {1, 2, 3, 4};
    // The result tells whether the bar is filled. The colour is an optional output, so a null
    // pointer is accepted when just the answer is wanted, as below.
    EXPECT_FALSE(slider.FillColor(&color));
    EXPECT_EQ(color.red, 1);  // untouched when the bar is not filled
    rgb_color fill = {9, 8, 7, 255};
    slider.UseFillColor(true, &fill);
    EXPECT_TRUE(slider.FillColor(&color));
    EXPECT_EQ(color.red, 9);
    EXPECT_TRUE(slider.FillColor(nullptr));

    BRect plain = slider.HashMarksFrame();
    slider.SetHashMarks(B_HASH_MARKS_TOP);
    // The hash marks above push the bar down and widen their frame upwards.
    EXPECT_FLOAT_EQ(slider.HashMarksFrame().top, plain.top);
    EXPECT_FLOAT_EQ(slider.HashMarksFrame().bottom, plain.bottom + 6);
    // The bar's top is now 10 below the old top of the frame: 4 as a margin and 6 for the marks.
    // The frame's own top stays put because it grows upwards by as much as the bar moves down.
    EXPECT_FLOAT_EQ(slider.BarFrame().top, plain.top + 4 + 6);
}

TEST(ScrollBarTest, ValueStaysInRangeAndScrollsTheTarget) {
    BView target(BRect(0, 0, 100, 100), "target", B_FOLLOW_NONE, 0);
    // The bar is declared after its target and so is destroyed first, while the view it points to
    // still exists.
    BScrollBar bar(BRect(0, 0, 100, 13), "h", &target, 0, 300, B_HORIZONTAL);
    bar.SetValue(400);
    EXPECT_FLOAT_EQ(bar.Value(), 300);
    EXPECT_FLOAT_EQ(target.Bounds().left, 300);
    bar.SetRange(0, 50);  // the value moves into the new range, the target with it
    EXPECT_FLOAT_EQ(bar.Value(), 50);
    EXPECT_FLOAT_EQ(target.Bounds().left, 50);
    // The first step is for the arrow keys and the second for the page keys: 50 - 5 = 45, then 45
    // - 20 = 25.
    bar.SetSteps(5, 20);
    Press(&bar, B_LEFT_ARROW);
    EXPECT_FLOAT_EQ(bar.Value(), 45);
    Press(&bar, B_PAGE_UP);
    EXPECT_FLOAT_EQ(bar.Value(), 25);
    Press(&bar, B_UP_ARROW);  // not the bar's axis
    EXPECT_FLOAT_EQ(bar.Value(), 25);
    Press(&bar, B_HOME);
    EXPECT_FLOAT_EQ(target.Bounds().left, 0);
    EXPECT_FLOAT_EQ(target.Bounds().top, 0);
    // A proportion is a share of the whole, so anything above 1 is held at 1.
    bar.SetProportion(2);
    EXPECT_FLOAT_EQ(bar.Proportion(), 1);
}

TEST(StatusBarTest, UpdatesStayWithinTheMaximum) {
    BStatusBar bar(BRect(0, 0, 100, 30), "bar", "Label", "Trailing");
    // Update() adds to the current value: 60 + 60 would be 120 and stops at the default maximum of
    // 100. The second call gives no text, which keeps the earlier one.
    bar.Update(60, "sixty");
    bar.Update(60);
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 100);
    EXPECT_STREQ(bar.Text(), "sixty");
    bar.Update(-500);
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 0);
    // SetTo() sets the value itself, unlike Update(). Lowering the maximum to 50 then pulls the 80
    // down with it.
    bar.SetTo(80);
    bar.SetMaxValue(50);
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 50);
    // Reset() also restores the default maximum and drops the text and the trailing label, since
    // no new trailing label is passed.
    bar.Reset("New");
    EXPECT_FLOAT_EQ(bar.CurrentValue(), 0);
    EXPECT_FLOAT_EQ(bar.MaxValue(), 100);
    EXPECT_STREQ(bar.Label(), "New");
    EXPECT_EQ(bar.TrailingLabel(), nullptr);
    EXPECT_EQ(bar.Text(), nullptr);
}

TEST(ColorControlTest, PackedValueAndGridFrame) {
    BColorControl control(BPoint(10, 20), B_CELLS_32x8, 4, "colors");
    // 32 columns and 8 rows of 4-pixel cells cover 128 by 32 pixels. The frame holds the last
    // pixel, hence the - 1: it ends at (137, 51).
    EXPECT_EQ(control.Frame(), BRect(10, 20, 10 + 32 * 4 - 1, 20 + 8 * 4 - 1));
    control.SetValue(rgb_color{0x12, 0x34, 0x56, 0});
    // Red is in the top byte, then green and blue, and the lowest byte is zero. Value() is signed,
    // so the cast lets the packed bytes be compared as they stand.
    EXPECT_EQ(static_cast<uint32>(control.Value()), 0x12345600u);
    rgb_color color = control.ValueAsColor();
    EXPECT_EQ(color.red, 0x12);
    EXPECT_EQ(color.green, 0x34);
    EXPECT_EQ(color.blue, 0x56);
    // Alpha is not kept in the packed value: the colour went in with 0 and comes back opaque.
    EXPECT_EQ(color.alpha, 255);
    control.SetLayout(B_CELLS_4x64);
    control.SetCellSize(0);  // at least one pixel
    // With cells of one pixel, 4 columns and 64 rows end at 10 + 3 = 13 and 20 + 63 = 83.
    EXPECT_EQ(control.Frame(), BRect(10, 20, 13, 20 + 63));
}

}  // namespace
