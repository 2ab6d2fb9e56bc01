// The container, screen and shelf inspectors: boxes with and without a label view (dumped by
// the view inspector under the viewer's selection word), scroll views with a missing bar,
// draggers, shelves, the screen in its states and with failing requests, NULL ones, and
// their object traces.
#include <ScreenDriver.h>
#include <Wisp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/InspectorDump.h"
#include "support/LocalPointers.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using BPrivate::ScreenDriver;
using wisp_test::Dump;
using wisp_test::Header;
using wisp_test::MaskLocalPointers;
using wisp_test::PointerText;
using wisp_test::Str;

// The view selection word: category 40's mask in the control area.
constexpr int kViewSelection = 40;
// Bits of the selection word that these tests use. ORed together they give 0x02000001, which makes
// the view inspector write the Bounds block and the Parent line and leave the rest out.
constexpr uint32 kSelectBounds = 0x00000001;
constexpr uint32 kSelectParent = 0x02000000;

// The box inspector hands the label view on to the view inspector, so the selection word changes
// the lines under "LabelView: " but not the box's own lines. The same box is dumped twice, once
// with each word.
TEST(InspectBoxTest, LabelViewThroughTheViewInspectorUnderTheSelectionWord) {
    wisp_test::TraceReceiver viewer;
    BBox box(BRect(10, 10, 210, 110), "group", B_FOLLOW_LEFT | B_FOLLOW_TOP,
             B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_PLAIN_BORDER);
    // SetLabel passes the view to the box, which deletes it with its other children. It is
    // therefore made with new and not deleted here, while the pointer stays usable for the
    // expected headers.
    BCheckBox* check = new BCheckBox(BRect(0, 0, 80, 15), "enable", "Enable", nullptr);
    ASSERT_EQ(box.SetLabel(check), B_OK);

    // With the word at 0, as the area starts, the view dump is its header alone.
    viewer.SetMask(kViewSelection, 0);
    // The start that both dumps share. A label view is no label text, so the Label line says NULL
    // although the box has a label. The border value 0 is printed as ten zeros without the 0x that
    // other values get.
    const std::string lead = Header("BBox", &box) +
                             "  |  Border: [border_style enum, 0000000000] B_PLAIN_BORDER\n"
                             "  |  Label= NULL\n";
    EXPECT_SAME_TEXT(lead + Header("BView", check, "  |  LabelView: "), Dump(Inspect_BBox, &box));

    // The receiver has to set the word before the dump, since the inspector looks at it while it
    // writes. Two bits are set, and the dump grows by two entries.
    viewer.SetMask(kViewSelection, kSelectBounds | kSelectParent);
    // The rectangle is a copy with an address of its own, so that address is masked as LOCAL; the
    // box and the check box are listed to keep theirs. The levels add up: the label view's header
    // stands at level 1, its entries at level 2 and the rectangle's lines at level 3.
    EXPECT_SAME_TEXT(lead + Header("BView", check, "  |  LabelView: ") +
                         "  |    |  Bounds: [BRect object, ptr=LOCAL]\n"
                         "  |    |    |  Left= 0.00\n"
                         "  |    |    |  Top= 0.00\n"
                         "  |    |    |  Right= 80.00\n"
                         "  |    |    |  Bottom= 15.00\n"
                         "  |    |    |  IsValid= True\n"
                         "  |    |    |  Width= 80.00\n"
                         "  |    |    |  IntegerWidth= 80\n"
                         "  |    |    |  Height= 15.00\n"
                         "  |    |    |  IntegerHeight= 15\n"
                         "  |    |  Parent= group\n",
                     MaskLocalPointers(Dump(Inspect_BBox, &box), {&box, check}));
}

// Covers the other two states of the label, a text and none at all, and then a NULL box. The
// LabelView line is written in both states, so a reader can tell a missing view from a skipped
// one.
TEST(InspectBoxTest, TextLabelOrNoLabelAndNull) {
    // No border is given, so the box has the default fancy one, which the first dump shows as
    // 0x00000001.
    BBox box(BRect(0, 0, 100, 100), "box");
    box.SetLabel("Options");
    EXPECT_SAME_TEXT(Header("BBox", &box, "\n") +
                         "  |  Border: [border_style enum, 0x00000001] B_FANCY_BORDER\n"
                         "  |  Label= Options\n"
                         "  |  LabelView= NULL\n",
                     Dump(Inspect_BBox, &box, 0, "\n"));
    // A text label replaces a label view, and NULL removes the label.
    box.SetLabel(new BView(BRect(0, 0, 10, 10), "label", B_FOLLOW_NONE, 0));
    // SetLabel is overloaded for a text and for a view. The cast picks the text version; a bare
    // nullptr would be ambiguous and would not compile.
    box.SetLabel(static_cast<const char*>(nullptr));
    box.SetBorder(B_NO_BORDER);
    // Dumped at level 1 with a label: the header moves in by one step, its lines by two, and
    // "Frame: " stands in front of the bracket.
    EXPECT_SAME_TEXT("  |  " + Header("BBox", &box, "Frame: ") +
                         "  |    |  Border: [border_style enum, 0x00000002] B_NO_BORDER\n"
                         "  |    |  Label= NULL\n"
                         "  |    |  LabelView= NULL\n",
                     Dump(Inspect_BBox, &box, 1, "Frame: "));
    // For a NULL box the label is dropped and the indentation kept, with no header line. The type
    // is named in Dump<BBox> because nullptr gives the template nothing to deduce it from.
    EXPECT_SAME_TEXT("  |  The BBox was NULL.\n", Dump<BBox>(Inspect_BBox, nullptr, 1, "Frame: "));
}

// A scroll view with only a vertical bar. The inspector still calls the scroll bar inspector for
// the horizontal one and passes NULL, so both headings appear in a fixed order.
TEST(InspectScrollViewTest, MissingBarIsPassedOnAsNull) {
    // The scroll view adds its target as a child and deletes it, hence the allocation with new.
    BView* target = new BView(BRect(0, 0, 200, 100), "document", B_FOLLOW_ALL, B_WILL_DRAW);
    BScrollView scroller("scroller", target, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
    // Highlighting succeeds because the border was left at the default fancy one; the next test
    // shows the refusal with another border.
    ASSERT_EQ(scroller.SetBorderHighlighted(true), B_OK);
    BScrollBar* vertical = scroller.ScrollBar(B_VERTICAL);
    // The pointer is needed for the expected header, so the test ends here if the bar is missing.
    ASSERT_NE(vertical, nullptr);
    // The bar that exists is dumped one level deeper with its untouched settings: range 0 to 1000,
    // steps 1 and 10. The missing bar gives a header with a zero pointer and the NULL line below
    // it.
    EXPECT_SAME_TEXT(Header("BScrollView", &scroller) +
                         "  |  ScrollBar(B_HORIZONTAL): [BScrollBar object, ptr=0000000000]\n"
                         "  |    |  The BScrollBar was NULL.\n"
                         "  |  ScrollBar(B_VERTICAL): " +
                         Header("BScrollBar", vertical) +
                         "  |    |  Orientation: [orientation enum, 0x00000001] B_VERTICAL\n"
                         "  |    |  Proportion= 0.00\n"
                         "  |    |  GetRange: min=0.00, max=1000.00\n"
                         "  |    |  GetSteps: smallStep=1.00, bigStep=10.00\n"
                         "  |    |  Target= document\n"
                         "  |    |  Value= 0.00\n"
                         "  |  Border: [border_style enum, 0x00000001] B_FANCY_BORDER\n"
                         "  |  IsBorderHighlighted= True\n",
                     Dump(Inspect_BScrollView, &scroller));
    // The scroll view itself behaves differently from its bars: when it is NULL there is no
    // header, and even the "\n" passed as label is left out.
    EXPECT_SAME_TEXT("The BScrollView was NULL.\n",
                     Dump<BScrollView>(Inspect_BScrollView, nullptr, 0, "\n"));
}

// Neither a target nor a bar exists here. Both bar entries must still be written, and the border
// and highlight lines must follow them.
TEST(InspectScrollViewTest, BothBarsMissing) {
    BScrollView bare("bare", nullptr, B_FOLLOW_NONE, 0, false, false, B_NO_BORDER);
    // Only a fancy border can be highlighted.
    EXPECT_EQ(bare.SetBorderHighlighted(true), B_ERROR);
    // The refused call above left the highlight off, so the last line says False.
    EXPECT_SAME_TEXT(Header("BScrollView", &bare) +
                         "  |  ScrollBar(B_HORIZONTAL): [BScrollBar object, ptr=0000000000]\n"
                         "  |    |  The BScrollBar was NULL.\n"
                         "  |  ScrollBar(B_VERTICAL): [BScrollBar object, ptr=0000000000]\n"
                         "  |    |  The BScrollBar was NULL.\n"
                         "  |  Border: [border_style enum, 0x00000002] B_NO_BORDER\n"
                         "  |  IsBorderHighlighted= False\n",
                     Dump(Inspect_BScrollView, &bare));
}

// Whether draggers are drawn is kept once for the whole class, not in each dragger. Hiding them
// must therefore show in the dump of a dragger that was never touched.
TEST(InspectDraggerTest, OneSettingForEveryDragger) {
    BView target(BRect(0, 0, 100, 100), "replicant", B_FOLLOW_NONE, 0);
    BDragger first(BRect(0, 0, 7, 7), &target), second(BRect(0, 0, 7, 7), &target);
    EXPECT_SAME_TEXT(Header("BDragger", &first) + "  |  AreDraggersDrawn= True\n",
                     Dump(Inspect_BDragger, &first));
    // A static call, with no object involved. The two dumps that follow, one for each dragger,
    // must both change to False.
    BDragger::HideAllDraggers();
    EXPECT_SAME_TEXT(Header("BDragger", &first) + "  |  AreDraggersDrawn= False\n",
                     Dump(Inspect_BDragger, &first));
    EXPECT_SAME_TEXT(Header("BDragger", &second) + "  |  AreDraggersDrawn= False\n",
                     Dump(Inspect_BDragger, &second));
    // The setting outlives the draggers of this test, so it is switched back for whatever runs
    // later in the process. A failed EXPECT above does not end the test, so this line is reached
    // even then.
    BDragger::ShowAllDraggers();
    EXPECT_SAME_TEXT("The BDragger was NULL.\n", Dump<BDragger>(Inspect_BDragger, nullptr));
}

// Dumps a shelf as constructed and then one with its settings changed, so that five of the six
// lines change their value and IsDirty is seen in both states. The NULL shelf comes last.
TEST(InspectShelfTest, SixLinesAndNull) {
    BView container(BRect(0, 0, 300, 300), "desk", B_FOLLOW_ALL, 0);
    BShelf fresh(&container);
    EXPECT_SAME_TEXT(Header("BShelf", &fresh) +
                         "  |  CountReplicants= 0\n"
                         "  |  IsDirty= False\n"
                         "  |  AllowsDragging= True\n"
                         "  |  AllowsZombies= True\n"
                         "  |  DisplaysZombies= False\n"
                         "  |  IsTypeEnforced= False\n",
                     Dump(Inspect_BShelf, &fresh));

    // The second argument turns dragging off, and the third is the shelf's type, which is compared
    // with the "shelf_type" field of the messages added below.
    BShelf typed(&container, false, "clocks");
    // Type enforcement has to be on before the replicants are added; it is the reason the second
    // message is refused.
    typed.SetTypeEnforced(true);
    typed.SetDisplaysZombies(true);
    BMessage* clock = new BMessage('arcv');
    clock->AddString("shelf_type", "clocks");
    BMessage* stranger = new BMessage('arcv');
    stranger->AddString("shelf_type", "pulses");
    ASSERT_EQ(typed.AddReplicant(clock, BPoint(10, 10)), B_OK);
    EXPECT_EQ(typed.AddReplicant(stranger, BPoint(20, 20)), B_ERROR);  // the wrong type
    // Switched off after the first replicant was accepted. That one stays on the shelf, so the
    // dump shows a count of 1 together with AllowsZombies= False.
    typed.SetAllowsZombies(false);
    EXPECT_SAME_TEXT("  |  " + Header("BShelf", &typed, "Shelf: ") +
                         "  |    |  CountReplicants= 1\n"
                         "  |    |  IsDirty= True\n"
                         "  |    |  AllowsDragging= False\n"
                         "  |    |  AllowsZombies= False\n"
                         "  |    |  DisplaysZombies= True\n"
                         "  |    |  IsTypeEnforced= True\n",
                     Dump(Inspect_BShelf, &typed, 1, "Shelf: "));

    // Header first: the header with the pointer of 0, then the NULL line one level deeper.
    EXPECT_SAME_TEXT("\n[BShelf object, ptr=0000000000]\n  |  The BShelf was NULL.\n",
                     Dump<BShelf>(Inspect_BShelf, nullptr, 0, "\n"));
}

// The main screen's dump at level 0, in pieces that the cases below put together.
const char* const kScreenTop =
    "  |  IsValid= True\n"
    "  |  ColorSpace: [color_space enum, 0x00000008] B_RGB32\n"
    "  |  Frame: [BRect object, ptr=LOCAL]\n"
    "  |    |  Left= 0.00\n"
    "  |    |  Top= 0.00\n"
    "  |    |  Right= 1023.00\n"
    "  |    |  Bottom= 767.00\n"
    "  |    |  IsValid= True\n"
    "  |    |  Width= 1023.00\n"
    "  |    |  IntegerWidth= 1023\n"
    "  |    |  Height= 767.00\n"
    "  |    |  IntegerHeight= 767\n";
// Kept apart from the lines around it because this block is replaced by a single failure line when
// the request for the device information fails.
const char* const kDeviceInfo =
    "  |  GetDeviceInfo: [accelerant_device_info object, ptr=LOCAL]\n"
    "  |    |  version= 1\n"
    "  |    |  name= Wisp Display\n"
    "  |    |  chipset= wisp-fb\n"
    "  |    |  serial_no= 0\n"
    "  |    |  memory= 16777216\n"
    "  |    |  dac_speed= 350\n";
// The timing fits a refresh rate of about 60 Hz: 65000 kHz / (1344 * 806) = 60.0. The mode's flags
// are 30 = 2 + 4 + 8 + 16, hence four names, while timing flags of 0 leave only the bracket and a
// space.
const char* const kMode =
    "  |  GetMode: [display_mode object, ptr=LOCAL]\n"
    "  |    |  timing: [display_timing object, ptr=LOCAL]\n"
    "  |    |    |  pixel_clock= 65000 kHz\n"
    "  |    |    |  h_display= 1024 pixels\n"
    "  |    |    |  h_sync_start= 1048\n"
    "  |    |    |  h_sync_end= 1184\n"
    "  |    |    |  h_total= 1344\n"
    "  |    |    |  v_display= 768 lines\n"
    "  |    |    |  v_sync_start= 771\n"
    "  |    |    |  v_sync_end= 777\n"
    "  |    |    |  v_total= 806\n"
    "  |    |    |  flags= (0) \n"
    "  |    |  space= 8\n"
    "  |    |  virtual_width= 1024\n"
    "  |    |  virtual_height= 768\n"
    "  |    |  h_display_start= 0\n"
    "  |    |  v_display_start= 0\n"
    "  |    |  flags= (30), B_8_BIT_DAC, B_HARDWARE_CURSOR, B_PARALLEL_ACCESS, B_DPMS \n";
// These lines follow the mode and do not depend on it: they are expected unchanged after a failed
// mode request too.
const char* const kIdAndDesktop =
    "  |  ID= 0\n"
    "  |  DesktopColor: [rgb_color struct, ptr=LOCAL]\n"
    "  |    |  red= 51\n"
    "  |    |  green= 102\n"
    "  |    |  blue= 152\n"
    "  |    |  alpha= 255\n";

// The driver's state is static and shared by the tests in this process. It is reset before and
// after each case, so that a changed mode, colour, power state or error does not reach the next
// one.
class InspectScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenDriver::Reset(); }
    // Runs after a failed ASSERT as well, so a case that ends early still leaves the driver reset.
    void TearDown() override { ScreenDriver::Reset(); }

    // Keeps the address of the screen object and masks the others, which belong to the inspector's
    // own copies of the frame, device information, mode and colour and cannot be known here.
    static std::string ScreenDump(BScreen* screen) {
        return MaskLocalPointers(Dump(Inspect_BScreen, screen, 0, "\n"), {screen});
    }
};

// The whole dump with the driver as it is after a reset. The capabilities are 15 = 1 + 2 + 4 + 8,
// so all four power states are named; that line ends in a space, the state's line does not.
TEST_F(InspectScreenTest, MainScreenAsTheCardReportsIt) {
    BScreen screen;
    EXPECT_SAME_TEXT(Header("BScreen", &screen, "\n") + kScreenTop + kDeviceInfo + kMode +
                         kIdAndDesktop +
                         "  |  DPMSState= (1), B_DPMS_ON\n"
                         "  |  DPMSCapabilites= (15), B_DPMS_ON, B_DPMS_STAND_BY, "
                         "B_DPMS_SUSPEND, B_DPMS_OFF \n",
                     ScreenDump(&screen));
}

TEST_F(InspectScreenTest, PowerStatesAndCapabilities) {
    // One pair of driver values and the two lines that must end the dump for it, in full.
    struct Case {
        uint32 state;
        uint32 capabilities;
        const char* lines;
    };
    // The capabilities are decoded bit by bit: 0x5 = 1 + 4 gives B_DPMS_ON and B_DPMS_SUSPEND. In
    // 0x12 = 2 + 16 the bit 16 has no name, so the number 18 is printed with B_DPMS_STAND_BY
    // alone.
    const Case cases[] = {
        // A state that is no single bit has no name; no comma is removed from its line.
        {3, 0x5,
         "  |  DPMSState= (3), \n"
         "  |  DPMSCapabilites= (5), B_DPMS_ON, B_DPMS_SUSPEND \n"},
        // With no capability the comma removed is the one after the bracket.
        {B_DPMS_OFF, 0,
         "  |  DPMSState= (8), B_DPMS_OFF\n"
         "  |  DPMSCapabilites= (0) \n"},
        {B_DPMS_STAND_BY, 0x12,
         "  |  DPMSState= (2), B_DPMS_STAND_BY\n"
         "  |  DPMSCapabilites= (18), B_DPMS_STAND_BY \n"},
    };
    // Both driver values are set in every round, so no case depends on the one before it.
    for (const Case& c : cases) {
        ScreenDriver::SetDPMSState(c.state);
        ScreenDriver::SetDPMSCapabilities(c.capabilities);
        BScreen screen;
        EXPECT_SAME_TEXT(Header("BScreen", &screen, "\n") + kScreenTop + kDeviceInfo + kMode +
                             kIdAndDesktop + c.lines,
                         ScreenDump(&screen));
    }
}

// A failed request becomes one line with the error as a signed number, in hexadecimal, by name and
// as text. For example 0x8000600e is -2147483648 + 24590 = -2147459058. The entries after it must
// still be written.
TEST_F(InspectScreenTest, FailingDeviceInfoAndModeAreReportedAndTheDumpGoesOn) {
    ScreenDriver::SetDeviceInfoError(B_UNSUPPORTED);
    ScreenDriver::SetModeError(B_ERROR);
    BScreen screen;
    EXPECT_SAME_TEXT(
        Header("BScreen", &screen, "\n") + kScreenTop +
            "  |  GetDeviceInfo: failed, (-2147459058 or 0x8000600e) "
            "B_UNSUPPORTED, Operation not supported\n"
            "  |  GetMode: failed, (-1 or 0xffffffff) B_ERROR, General system error\n" +
            kIdAndDesktop +
            "  |  DPMSState= (1), B_DPMS_ON\n"
            "  |  DPMSCapabilites= (15), B_DPMS_ON, B_DPMS_STAND_BY, "
            "B_DPMS_SUSPEND, B_DPMS_OFF \n",
        ScreenDump(&screen));
}

// An invalid screen and a NULL one both end the dump early but look different: the first has its
// real address and "IsValid: false.", the second a zero pointer and the NULL line.
TEST_F(InspectScreenTest, InvalidScreenStopsAfterItsLine) {
    // The main screen has ID 0, and the driver has no screen with ID 1, so this object is
    // constructed but not valid.
    BScreen other(screen_id{1});
    EXPECT_SAME_TEXT(
        "  |  " + Header("BScreen", &other, "Screen: ") + "  |    |  IsValid: false.\n",
        Dump(Inspect_BScreen, &other, 1, "Screen: "));
    EXPECT_SAME_TEXT(
        "  |  Screen: [BScreen object, ptr=0000000000]\n"
        "  |    |  The BScreen was NULL.\n",
        Dump<BScreen>(Inspect_BScreen, nullptr, 1, "Screen: "));
}

// Changes the mode and the desktop colour through BScreen itself and checks that the inspector
// reports the new values. The fixture's reset undoes both afterwards.
TEST_F(InspectScreenTest, ModeAndDesktopThatTheApplicationSet) {
    BScreen screen;
    // GetModeList allocates the array and the caller has to free it. The wanted mode is copied out
    // first, so nothing refers to the array afterwards.
    display_mode* modes = nullptr;
    uint32 count = 0;
    ASSERT_EQ(screen.GetModeList(&modes, &count), B_OK);
    ASSERT_GT(count, 0u);
    display_mode small = modes[1];  // 640 x 480 in B_RGB16
    free(modes);
    // Makes sure that the entry taken from the list is the 640 wide mode before it is set; the
    // numbers expected below rest on it.
    ASSERT_EQ(small.timing.h_display, 640);
    ASSERT_EQ(screen.SetMode(&small), B_OK);
    screen.SetDesktopColor(rgb_color{0, 0, 0, 255});
    std::string dump = ScreenDump(&screen);
    // Searches for parts of the dump instead of comparing all of it, so the other timing values of
    // this mode need not be written down. The frame's edges are inclusive: 640 pixels run from 0
    // to 639.
    EXPECT_NE(dump.find("  |  ColorSpace: [color_space enum, 0x00000005] B_RGB16\n"
                        "  |  Frame: [BRect object, ptr=LOCAL]\n"
                        "  |    |  Left= 0.00\n"
                        "  |    |  Top= 0.00\n"
                        "  |    |  Right= 639.00\n"
                        "  |    |  Bottom= 479.00\n"),
              std::string::npos)
        << dump;
    // The same width as the mode states it, as a count of pixels: 640 here and 639 as the right
    // edge above.
    EXPECT_NE(dump.find("  |    |    |  h_display= 640 pixels\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  |  DesktopColor: [rgb_color struct, ptr=LOCAL]\n"
                        "  |    |  red= 0\n"
                        "  |    |  green= 0\n"
                        "  |    |  blue= 0\n"),
              std::string::npos)
        << dump;
}

// Sends one object of each kind through TraceObject and compares what arrives with a direct call
// of the matching inspector, so the overloads and their headings are tested, not the dumps
// themselves.
TEST(ContainerTraceTest, HeadingsAndInspectors) {
    // This test does not use the screen fixture, so it resets the driver itself.
    ScreenDriver::Reset();
    wisp_test::TraceReceiver viewer;
    // Set before the first trace, with the same category and value that the calls below pass, so
    // that the traces reach the receiver.
    viewer.SetMask(6, 2);
    BBox box(BRect(0, 0, 100, 100), "box");
    // With a horizontal bar only. Its address appears in the dump, which is why the bar is also in
    // the list of addresses to keep.
    BScrollView scroller("scroller", new BView(BRect(0, 0, 50, 50), "t", B_FOLLOW_ALL, 0),
                         B_FOLLOW_NONE, 0, true, false);
    BView target(BRect(0, 0, 10, 10), "target", B_FOLLOW_NONE, 0);
    BDragger dragger(BRect(0, 0, 7, 7), &target);
    BShelf shelf(&target);
    BScreen screen;

    TraceObject(6, 2, __LINE__, "f", "m", &box, "box");
    TraceObject(6, 2, __LINE__, "f", "m", &scroller, "scroll view");
    TraceObject(6, 2, __LINE__, "f", "m", &dragger, "dragger");
    TraceObject(6, 2, __LINE__, "f", "m", &shelf, "shelf");
    TraceObject(6, 2, __LINE__, "f", "m", &screen, "screen");
    // The cast chooses the overload: a plain nullptr has no type from which the heading could
    // follow.
    TraceObject(6, 2, __LINE__, "f", "m", static_cast<BScreen*>(nullptr), "no screen");
    // In the order of the calls above, since the traces are compared by index. The objects must
    // not be changed between sending and these dumps, or the texts would differ.
    const std::vector<std::string> expected = {
        "Inspecting a BBox:\n" + Dump(Inspect_BBox, &box, 0, "\n"),
        "Inspecting a BScrollView:\n" + Dump(Inspect_BScrollView, &scroller, 0, "\n"),
        "Inspecting a BDragger:\n" + Dump(Inspect_BDragger, &dragger, 0, "\n"),
        "Inspecting a BShelf:\n" + Dump(Inspect_BShelf, &shelf, 0, "\n"),
        "Inspecting a BScreen:\n" + Dump(Inspect_BScreen, &screen, 0, "\n"),
        "Inspecting a BScreen:\n\n[BScreen object, ptr=0000000000]\n  |  The BScreen was NULL.\n",
    };
    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // Ends the test on a different count, because the loop below uses the index of a trace for the
    // expected texts too.
    ASSERT_EQ(traces.size(), expected.size());
    // The screen's rectangle and structures are the inspector's own copies.
    auto objects = {static_cast<const void*>(&box),
                    static_cast<const void*>(&scroller),
                    static_cast<const void*>(scroller.ScrollBar(B_HORIZONTAL)),
                    static_cast<const void*>(&dragger),
                    static_cast<const void*>(&shelf),
                    static_cast<const void*>(&screen),
                    static_cast<const void*>(nullptr)};
    // Both sides are masked in the same way, as the inspector's copies had other addresses when
    // the trace was sent. On a failure the description tells which object it was.
    for (size_t i = 0; i < traces.size(); i++) {
        EXPECT_SAME_TEXT(MaskLocalPointers(expected[i], objects),
                         MaskLocalPointers(traces[i].details, objects))
            << traces[i].description;
    }
}

}  // namespace
