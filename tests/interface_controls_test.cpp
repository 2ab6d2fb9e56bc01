// The control inspectors: controls and their values, buttons, check boxes, colour controls,
// picture buttons, sliders, scroll bars and status bars, NULL ones included, and their object
// traces through a real port (the radio button's through the control inspector).
#include <Wisp.h>
#include <gtest/gtest.h>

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

// The nine lines of a rectangle's dump one level below the top, after its label.
std::string RectLines(const char* label, float left, float top, float right, float bottom) {
    // The text comes from the rectangle inspector itself, so the slider tests state four numbers
    // and leave the derived widths and heights to it.
    BRect rect(left, top, right, bottom);
    BString out;
    Inspect_BRect(out, &rect, 1, label);
    // The empty list keeps no address, so that of the local rectangle becomes LOCAL, just as the
    // inspector's own rectangles do in the masked slider dump.
    return MaskLocalPointers(Str(out), {});
}

// The value is always written as a number; a name follows for 0 and 1 only. The plain BControl
// takes 2 and -1 as they are, which makes the unnamed case reachable.
TEST(InspectControlTest, ValueNamesOnlyForOffAndOn) {
    struct Case {
        int32 value;
        const char* line;
    };
    const Case cases[] = {
        {0, "  |  Value= 0 (B_CONTROL_OFF)\n"},
        {1, "  |  Value= 1 (B_CONTROL_ON)\n"},
        {2, "  |  Value= 2\n"},
        {-1, "  |  Value= -1\n"},
    };
    // A new control for each case, so that the value comes from this round alone and the other
    // lines stay the same.
    for (const Case& c : cases) {
        BControl control(BRect(0, 0, 50, 20), "volume", "Volume", nullptr, B_FOLLOW_NONE, 0);
        control.SetValue(c.value);
        EXPECT_SAME_TEXT(Header("BControl", &control) +
                             "  |  IsEnabled= True\n"
                             "  |  Label= Volume\n" +
                             c.line,
                         Dump(Inspect_BControl, &control));
    }
}

// A control without a label, then a NULL control. Unlike the box inspector, this one does not
// write the word NULL for a missing label.
TEST(InspectControlTest, DisabledWithoutLabelAndNull) {
    // The third argument is the label. The name "unlabelled" is a separate thing and does not
    // appear in the dump.
    BControl control(BRect(0, 0, 50, 20), "unlabelled", nullptr, nullptr, B_FOLLOW_NONE, 0);
    control.SetEnabled(false);
    // The label is written as returned: nothing for NULL.
    EXPECT_SAME_TEXT("  |  " + Header("BControl", &control, "Knob: ") +
                         "  |    |  IsEnabled= False\n"
                         "  |    |  Label= \n"
                         "  |    |  Value= 0 (B_CONTROL_OFF)\n",
                     Dump(Inspect_BControl, &control, 1, "Knob: "));
    // At level 2 the NULL line is indented by two steps, and "Knob: " is left out together with
    // the header.
    EXPECT_SAME_TEXT("  |    |  The BControl was NULL.\n",
                     Dump<BControl>(Inspect_BControl, nullptr, 2, "Knob: "));
}

// Follows the default state of two buttons in one window. Making the second one the default must
// change the dump of the first, although nothing is called on the first.
TEST(InspectButtonTest, DefaultStateAndNull) {
    // The window keeps track of its default button, so the buttons need one in common. They are
    // added as children and belong to it from then on.
    BWindow window(BRect(0, 0, 200, 100), "buttons", B_TITLED_WINDOW, 0);
    BButton* ok = new BButton(BRect(10, 10, 60, 30), "ok", "OK", new BMessage('okay'));
    BButton* cancel = new BButton(BRect(70, 10, 120, 30), "cancel", "Cancel", nullptr);
    window.AddChild(ok);
    window.AddChild(cancel);
    // Comes after AddChild, since a button without a window has nowhere to be the default.
    ok->MakeDefault(true);
    EXPECT_SAME_TEXT(Header("BButton", ok, "\n") + "  |  IsDefault= True\n",
                     Dump(Inspect_BButton, ok, 0, "\n"));
    // A window has one default button.
    cancel->MakeDefault(true);
    // Dumps the first button again, not the new default: its state was taken away by the call on
    // the other one.
    EXPECT_SAME_TEXT(Header("BButton", ok) + "  |  IsDefault= False\n", Dump(Inspect_BButton, ok));
    EXPECT_SAME_TEXT("The BButton was NULL.\n", Dump<BButton>(Inspect_BButton, nullptr, 0, "\n"));
}

// The check box inspector writes its header and nothing more. The value is switched on to show
// that neither it nor the label adds a line.
TEST(InspectCheckBoxTest, HeaderLineIsTheWholeDump) {
    BCheckBox box(BRect(0, 0, 80, 20), "wrap", "Wrap lines", nullptr);
    box.SetValue(B_CONTROL_ON);
    EXPECT_SAME_TEXT("  |  " + Header("BCheckBox", &box, "Option: "),
                     Dump(Inspect_BCheckBox, &box, 1, "Option: "));
    EXPECT_SAME_TEXT("  |  The BCheckBox was NULL.\n",
                     Dump<BCheckBox>(Inspect_BCheckBox, nullptr, 1, "Option: "));
}

// Pins the unusual indentation of the layout line, which stands at level 2 right after a level 1
// line without being part of a nested dump.
TEST(InspectColorControlTest, LayoutStandsOneLevelDeeperThanCellSize) {
    // A cell size with a fraction shows the two decimals: 4.5 is written as 4.50. The layout's
    // value is 16, hence 0x00000010.
    BColorControl control(BPoint(5, 5), B_CELLS_16x16, 4.5f, "colours");
    EXPECT_SAME_TEXT(
        Header("BColorControl", &control) +
            "  |  CellSize= 4.50\n"
            "  |    |  Layout: [color_control_layout enum, 0x00000010] B_CELLS_16x16\n",
        Dump(Inspect_BColorControl, &control));
    EXPECT_SAME_TEXT("The BColorControl was NULL.\n",
                     Dump<BColorControl>(Inspect_BColorControl, nullptr));
}

// The two behaviours with a name are written by name, and another value as "unknown" without its
// number.
TEST(InspectPictureButtonTest, NamedAndUnnamedBehaviours) {
    struct Case {
        uint32 behavior;
        const char* line;
    };
    // 7 stands for a value that is neither of the two constants; the constructor takes it and the
    // inspector has to cope with it.
    const Case cases[] = {
        {B_ONE_STATE_BUTTON, "  |  Behavior= B_ONE_STATE_BUTTON\n"},
        {B_TWO_STATE_BUTTON, "  |  Behavior= B_TWO_STATE_BUTTON\n"},
        {7, "  |  Behavior= unknown\n"},
    };
    // The same two pictures serve every button. They are declared outside the loop and have no
    // part in the dump.
    BPicture off, on;
    for (const Case& c : cases) {
        BPictureButton button(BRect(0, 0, 30, 30), "pic", &off, &on, nullptr, c.behavior);
        EXPECT_SAME_TEXT(Header("BPictureButton", &button) + c.line,
                         Dump(Inspect_BPictureButton, &button));
    }
    EXPECT_SAME_TEXT("The BPictureButton was NULL.\n",
                     Dump<BPictureButton>(Inspect_BPictureButton, nullptr));
}

// A fresh horizontal slider: no modification message, NULL limit labels, no hash marks.
TEST(InspectSliderTest, WithoutModificationMessageOrLabels) {
    // The message given here is the one for invoking the slider, not the modification message,
    // which therefore stays NULL in the dump. The nullptr in the list of kept addresses lets its
    // zero pointer through the masking.
    BSlider slider(BRect(0, 0, 200, 40), "volume", "Volume", new BMessage('volu'), 0, 100);
    // 25 in a range of 0 to 100 is position 0.25. The bar runs from 6 to 194, so the thumb's
    // middle is at 6 + 188 * 0.25 = 53; 12 pixels around it, with inclusive edges, go from 47 to
    // 58.
    slider.SetValue(25);
    // Under the label's line (11 + 2): the thumb's overhang, then the bar, 6 high, between
    // half-thumb insets; the thumb 12 long, centred at a quarter of the bar.
    EXPECT_SAME_TEXT(
        Header("BSlider", &slider, "\n") + RectLines("BarFrame: ", 6, 17, 194, 22) +
            RectLines("HashMarksFrame: ", 6, 13, 194, 26) +
            RectLines("ThumbFrame: ", 47, 13, 58, 26) +
            "  |  BarColor: [rgb_color struct, ptr=LOCAL]\n"
            "  |    |  red= 160\n"
            "  |    |  green= 160\n"
            "  |    |  blue= 160\n"
            "  |    |  alpha= 255\n"
            "  |  BarThickness= 6.00\n"
            "  |  HashMarks: [hash_mark_location enum, 0000000000] B_HASH_MARKS_NONE\n"
            "  |  HashMarkCount= 0\n"
            "  |  KeyIncrementValue= 1\n"
            "  |  MinLimitLabel= NULL\n"
            "  |  MaxLimitLabel= NULL\n"
            "  |  ModificationMessage: [BMessage object, ptr=0000000000]\n"
            "  |    |  The BMessage was NULL\n"
            "  |  Orientation: [orientation enum, 0000000000] B_HORIZONTAL\n"
            "  |  Position= 0.25\n"
            "  |  SnoozeAmount= 20000\n"
            "  |  Value= 25\n"
            "  |  UpdateText= NULL\n"
            "  |  FillColor= False\n",
        MaskLocalPointers(Dump(Inspect_BSlider, &slider, 0, "\n"), {&slider, nullptr}));
}

// A vertical slider with everything set: labels, hash marks on both sides, a fill colour and
// a modification message, whose own dump follows its line two levels down.
TEST(InspectSliderTest, VerticalWithModificationMessageAndLabels) {
    // The range lies around zero, so position and value cannot be confused: the value 50 is the
    // upper end and gives position 1.00, not 0.50.
    BSlider slider(BRect(0, 0, 60, 200), "level", nullptr, nullptr, -50, 50, B_VERTICAL,
                   B_TRIANGLE_THUMB);
    BMessage* modification = new BMessage('levl');
    modification->AddInt32("step", 5);
    // The slider owns the message from here on and deletes it. The pointer is still used below,
    // for the header and for the message's own dump, while the slider is alive.
    slider.SetModificationMessage(modification);
    slider.SetLimitLabels("Low", "High");
    slider.SetHashMarks(B_HASH_MARKS_BOTH);
    slider.SetHashMarkCount(11);
    slider.SetKeyIncrementValue(5);
    // Eight pixels centred on 60 / 2 = 30, with inclusive edges, give the bar's left and right
    // sides of 26 and 33.
    slider.SetBarThickness(8);
    slider.SetBarColor(rgb_color{10, 20, 30, 40});
    // The fill colour itself is not part of the dump; the last line only tells that one is in use.
    rgb_color fill = {200, 0, 0, 255};
    slider.UseFillColor(true, &fill);
    slider.SetSnoozeAmount(100);  // held at the shortest snooze
    // The maximum puts the thumb at the top, as a vertical slider grows upwards. Its frame runs
    // from 13 to 24, so its middle is at 13 + 6 = 19, which is the top edge of the bar.
    slider.SetValue(50);
    // The message inspector writes the lines below the header at level 2. They are taken from it
    // rather than spelled out, so this test does not depend on the format of a message.
    BString message;
    Inspect_BMessage(message, modification, 2, "", 1, 1);
    // The maximum's label above the bar and the minimum's below it (13 each), half the
    // thumb's length inside them; the bar, 8 wide, centred at 30; the thumb at the top.
    EXPECT_SAME_TEXT(Header("BSlider", &slider) + RectLines("BarFrame: ", 26, 19, 33, 181) +
                         RectLines("HashMarksFrame: ", 16, 19, 43, 181) +
                         RectLines("ThumbFrame: ", 22, 13, 37, 24) +
                         "  |  BarColor: [rgb_color struct, ptr=LOCAL]\n"
                         "  |    |  red= 10\n"
                         "  |    |  green= 20\n"
                         "  |    |  blue= 30\n"
                         "  |    |  alpha= 40\n"
                         "  |  BarThickness= 8.00\n"
                         "  |  HashMarks: [hash_mark_location enum, 0x00000003] B_HASH_MARKS_BOTH\n"
                         "  |  HashMarkCount= 11\n"
                         "  |  KeyIncrementValue= 5\n"
                         "  |  MinLimitLabel= Low\n"
                         "  |  MaxLimitLabel= High\n"
                         "  |  ModificationMessage: " +
                         Header("BMessage", modification) + Str(message) +
                         "  |  Orientation: [orientation enum, 0x00000001] B_VERTICAL\n"
                         "  |  Position= 1.00\n"
                         "  |  SnoozeAmount= 5000\n"
                         "  |  Value= 50\n"
                         "  |  UpdateText= NULL\n"
                         "  |  FillColor= True\n",
                     MaskLocalPointers(Dump(Inspect_BSlider, &slider), {&slider, modification}));
}

// A NULL slider gives no header and none of the frames, and its label is dropped.
TEST(InspectSliderTest, NullIsTheNullLineAlone) {
    EXPECT_SAME_TEXT("  |  The BSlider was NULL.\n",
                     Dump<BSlider>(Inspect_BSlider, nullptr, 1, "Slider: "));
}

// A bar with each of its settings changed, attached to a view that it really scrolls.
TEST(InspectScrollBarTest, TargetRangeAndSteps) {
    BView target(BRect(0, 0, 300, 300), "document", B_FOLLOW_ALL, B_WILL_DRAW);
    // The bar refers to its target without being its parent or child. The target is declared
    // first, so it is destroyed after the bar.
    BScrollBar bar(BRect(0, 0, 13, 200), "vertical", &target, 0, 500, B_VERTICAL);
    bar.SetSteps(2.5f, 50);
    bar.SetProportion(0.4f);
    // Lies within the range of 0 to 500, so it is kept as given. Setting it also moves the target,
    // which is checked at the end.
    bar.SetValue(120);
    EXPECT_SAME_TEXT(Header("BScrollBar", &bar, "\n") +
                         "  |  Orientation: [orientation enum, 0x00000001] B_VERTICAL\n"
                         "  |  Proportion= 0.40\n"
                         "  |  GetRange: min=0.00, max=500.00\n"
                         "  |  GetSteps: smallStep=2.50, bigStep=50.00\n"
                         "  |  Target= document\n"
                         "  |  Value= 120.00\n",
                     Dump(Inspect_BScrollBar, &bar, 0, "\n"));
    // The value has scrolled the target.
    EXPECT_EQ(target.Bounds().top, 120);
}

// Without a target the Target line says NULL and the remaining lines are still written.
TEST(InspectScrollBarTest, WithoutTargetAndNull) {
    // The range includes 0, yet the dump shows the value -10.00: a new bar starts at its minimum.
    BScrollBar bar(BRect(0, 0, 200, 13), "horizontal", nullptr, -10, 10, B_HORIZONTAL);
    EXPECT_SAME_TEXT(Header("BScrollBar", &bar) +
                         "  |  Orientation: [orientation enum, 0000000000] B_HORIZONTAL\n"
                         "  |  Proportion= 0.00\n"
                         "  |  GetRange: min=-10.00, max=10.00\n"
                         "  |  GetSteps: smallStep=1.00, bigStep=10.00\n"
                         "  |  Target= NULL\n"
                         "  |  Value= -10.00\n",
                     Dump(Inspect_BScrollBar, &bar));
    // Header first: the header with the pointer of 0, then the NULL line one level deeper.
    EXPECT_SAME_TEXT(
        "  |  Bar: [BScrollBar object, ptr=0000000000]\n"
        "  |    |  The BScrollBar was NULL.\n",
        Dump<BScrollBar>(Inspect_BScrollBar, nullptr, 1, "Bar: "));
}

// Label and trailing label are fixed by the constructor, text and trailing text come with the
// update. All four are given different contents so that a mix-up would show.
TEST(InspectStatusBarTest, LabelsTextsAndValues) {
    BStatusBar bar(BRect(0, 0, 200, 30), "progress", "Copying:", "of 12 files");
    // The maximum is set before the update, so the 5 added there counts against 12 and not against
    // the default of 100.
    bar.SetMaxValue(12);
    // The first argument is added to the current value: 0 + 5 gives the 5.00 in the dump. The same
    // call sets both texts.
    bar.Update(5, "notes.txt", "5");
    bar.SetBarColor(rgb_color{0, 128, 0, 255});
    // Fixes the height, which otherwise shows as 16.00 in the dump of the untouched bar in the
    // next test.
    bar.SetBarHeight(10);
    EXPECT_SAME_TEXT(Header("BStatusBar", &bar) +
                         "  |  Label= Copying:\n"
                         "  |  TrailingLabel= of 12 files\n"
                         "  |  BarColor: [rgb_color struct, ptr=LOCAL]\n"
                         "  |    |  red= 0\n"
                         "  |    |  green= 128\n"
                         "  |    |  blue= 0\n"
                         "  |    |  alpha= 255\n"
                         "  |  BarHeight= 10.00\n"
                         "  |  MaxValue= 12.00\n"
                         "  |  CurrentValue= 5.00\n"
                         "  |  Text= notes.txt\n"
                         "  |  TrailingText= 5\n",
                     MaskLocalPointers(Dump(Inspect_BStatusBar, &bar), {&bar}));
}

TEST(InspectStatusBarTest, NullTextsAndNullBar) {
    // Only the name is given. The dump then shows the defaults: four NULL texts, a maximum of 100,
    // a value of 0 and the blue bar colour.
    BStatusBar bar(BRect(0, 0, 200, 30), "idle");
    EXPECT_SAME_TEXT(Header("BStatusBar", &bar) +
                         "  |  Label= NULL\n"
                         "  |  TrailingLabel= NULL\n"
                         "  |  BarColor: [rgb_color struct, ptr=LOCAL]\n"
                         "  |    |  red= 50\n"
                         "  |    |  green= 150\n"
                         "  |    |  blue= 255\n"
                         "  |    |  alpha= 255\n"
                         "  |  BarHeight= 16.00\n"
                         "  |  MaxValue= 100.00\n"
                         "  |  CurrentValue= 0.00\n"
                         "  |  Text= NULL\n"
                         "  |  TrailingText= NULL\n",
                     MaskLocalPointers(Dump(Inspect_BStatusBar, &bar), {&bar}));
    // A NULL status bar still gets its header, here with the line break from the label in front,
    // and then the NULL line one level deeper. The button and slider inspectors leave the header
    // out.
    EXPECT_SAME_TEXT(
        "\n[BStatusBar object, ptr=0000000000]\n"
        "  |  The BStatusBar was NULL.\n",
        Dump<BStatusBar>(Inspect_BStatusBar, nullptr, 0, "\n"));
}

// Every overload of the controls sends its heading and its inspector's dump at level 0; the
// radio button's is the control's dump under its own heading.
TEST(ControlTraceTest, HeadingsAndInspectors) {
    // The receiver has to exist, and its mask has to be set, before the first trace is sent.
    wisp_test::TraceReceiver viewer;
    viewer.SetMask(3, 8);
    BControl control(BRect(0, 0, 10, 10), "c", "Control", nullptr, B_FOLLOW_NONE, 0);
    BButton button(BRect(0, 0, 10, 10), "b", "Button", nullptr);
    BCheckBox checkBox(BRect(0, 0, 10, 10), "x", "Check", nullptr);
    BRadioButton radio(BRect(0, 0, 10, 10), "r", "Radio", nullptr);
    // Switched on so that the value line carries a name; the expected text for the radio button is
    // written out by hand below.
    radio.SetValue(B_CONTROL_ON);
    BColorControl colors(BPoint(0, 0), B_CELLS_4x64, 2, "colors");
    // No pictures are needed, since the inspector reports the behaviour alone, here the default
    // one.
    BPictureButton picture(BRect(0, 0, 10, 10), "p", nullptr, nullptr, nullptr);
    BSlider slider(BRect(0, 0, 100, 30), "s", nullptr, nullptr, 0, 10);
    BScrollBar scrollBar(BRect(0, 0, 100, 13), "h", nullptr, 0, 10, B_HORIZONTAL);
    BStatusBar statusBar(BRect(0, 0, 100, 30), "t", "Label");

    TraceObject(3, 8, __LINE__, "f", "m", &control, "control");
    TraceObject(3, 8, __LINE__, "f", "m", &button, "button");
    TraceObject(3, 8, __LINE__, "f", "m", &checkBox, "check box");
    // The heading names BRadioButton, but the header below it says BControl, because the dump is
    // made by the control inspector.
    TraceObject(3, 8, __LINE__, "f", "m", &radio, "radio button");
    TraceObject(3, 8, __LINE__, "f", "m", &colors, "colour control");
    TraceObject(3, 8, __LINE__, "f", "m", &picture, "picture button");
    TraceObject(3, 8, __LINE__, "f", "m", &slider, "slider");
    TraceObject(3, 8, __LINE__, "f", "m", &scrollBar, "scroll bar");
    TraceObject(3, 8, __LINE__, "f", "m", &statusBar, "status bar");
    // The cast selects the radio button's overload. The heading still says BRadioButton, while the
    // NULL line speaks of a BControl.
    TraceObject(3, 8, __LINE__, "f", "m", static_cast<BRadioButton*>(nullptr), "no radio");
    // One text for each call above, in the same order. Most are a direct call of the inspector at
    // level 0 with "\n" as label, which is what the overloads are expected to pass.
    const std::vector<std::string> expected = {
        "Inspecting a BControl:\n" + Dump(Inspect_BControl, &control, 0, "\n"),
        "Inspecting a BButton:\n" + Dump(Inspect_BButton, &button, 0, "\n"),
        "Inspecting a BCheckBox:\n" + Dump(Inspect_BCheckBox, &checkBox, 0, "\n"),
        "Inspecting a BRadioButton:\n" + Header("BControl", &radio, "\n") +
            "  |  IsEnabled= True\n"
            "  |  Label= Radio\n"
            "  |  Value= 1 (B_CONTROL_ON)\n",
        "Inspecting a BColorControl:\n" + Dump(Inspect_BColorControl, &colors, 0, "\n"),
        "Inspecting a BPictureButton:\n" + Dump(Inspect_BPictureButton, &picture, 0, "\n"),
        "Inspecting a BSlider:\n" + Dump(Inspect_BSlider, &slider, 0, "\n"),
        "Inspecting a BScrollBar:\n" + Dump(Inspect_BScrollBar, &scrollBar, 0, "\n"),
        "Inspecting a BStatusBar:\n" + Dump(Inspect_BStatusBar, &statusBar, 0, "\n"),
        "Inspecting a BRadioButton:\nThe BControl was NULL.\n",
    };

    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // A different number of traces ends the test here, before the loop uses an index that the
    // expected texts may not have.
    ASSERT_EQ(traces.size(), expected.size());
    for (size_t i = 0; i < traces.size(); i++) {
        // The slider's rectangles and colour are the inspector's own copies: only their
        // addresses differ between two dumps.
        auto objects = {static_cast<const void*>(&control),   static_cast<const void*>(&button),
                        static_cast<const void*>(&checkBox),  static_cast<const void*>(&radio),
                        static_cast<const void*>(&colors),    static_cast<const void*>(&picture),
                        static_cast<const void*>(&slider),    static_cast<const void*>(&scrollBar),
                        static_cast<const void*>(&statusBar), static_cast<const void*>(nullptr)};
        // The listed controls keep their addresses, so a trace about the wrong object would fail.
        // The nullptr in the list keeps zero pointers readable, such as that of the slider's
        // modification message.
        EXPECT_SAME_TEXT(MaskLocalPointers(expected[i], objects),
                         MaskLocalPointers(traces[i].details, objects))
            << traces[i].description;
    }
}

}  // namespace
