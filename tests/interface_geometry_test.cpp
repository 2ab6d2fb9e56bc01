// The geometry and bitmap inspectors: points, rectangles (invalid, fractional, NaN),
// polygons, regions and bitmaps, and their object traces through a real port.
#include <Wisp.h>
#include <gtest/gtest.h>
#include <math.h>

#include <string>
#include <vector>

#include "support/InspectorDump.h"
#include "support/LocalPointers.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::Dump;
using wisp_test::MaskLocalPointers;
using wisp_test::PointerText;
using wisp_test::Str;

TEST(InspectPointTest, CoordinatesAndNull) {
    // Both values are exact in a float, so the two decimals printed do not depend on rounding.
    BPoint point(1.5, -20);
    EXPECT_SAME_TEXT("[BPoint object, ptr=" + PointerText(&point) +
                         "]\n"
                         "  |  X= 1.50\n"
                         "  |  Y= -20.00\n",
                     Dump(Inspect_BPoint, &point));
    // At level 2 the header has two indentation units and the coordinates three. The prefix
    // follows the indentation and appears on the header line only.
    EXPECT_SAME_TEXT("  |    |  Where: [BPoint object, ptr=" + PointerText(&point) +
                         "]\n"
                         "  |    |    |  X= 1.50\n"
                         "  |    |    |  Y= -20.00\n",
                     Dump(Inspect_BPoint, &point, 2, "Where: "));
    // A header at a level below 0 has no indentation; its properties still stand one unit in.
    EXPECT_SAME_TEXT("[BPoint object, ptr=" + PointerText(&point) +
                         "]\n"
                         "  |  X= 1.50\n"
                         "  |  Y= -20.00\n",
                     Dump(Inspect_BPoint, &point, -3));
    // No header for NULL: the NULL line stands at the caller's level.
    EXPECT_SAME_TEXT("  |  The BPoint was NULL.\n",
                     Dump<BPoint>(Inspect_BPoint, nullptr, 1, "Where: "));
}

TEST(InspectRectTest, ValidityAndDerivedSizes) {
    struct Case {
        // The edges in the order left, top, right, bottom.
        BRect rect;
        // The expected text after the header, at level 0. The header is left out because it holds
        // the address of the rectangle inspected.
        const char* lines;
    };
    // Width and height are plain differences of the edges, without adding one, so right -1 and
    // left 0 give -1 and an invalid rectangle. The integer sizes round up: 10.50 becomes 11, and
    // 3.00 stays 3. In the last case, floats near 3 lie about 0.00000024 apart, so 3 plus
    // 0.0000001 falls back to 3 as a float, but in double precision it stays above 3 and rounds up
    // to 4. Its tiny negative edges print as -0.00, since rounding keeps the sign.
    const Case cases[] = {
        {BRect(0, 0, -1, -1),
         "  |  Left= 0.00\n"
         "  |  Top= 0.00\n"
         "  |  Right= -1.00\n"
         "  |  Bottom= -1.00\n"
         "  |  IsValid= False\n"
         "  |  Width= -1.00\n"
         "  |  IntegerWidth= -1\n"
         "  |  Height= -1.00\n"
         "  |  IntegerHeight= -1\n"},
        {BRect(0, 0, 10.5, 3),
         "  |  Left= 0.00\n"
         "  |  Top= 0.00\n"
         "  |  Right= 10.50\n"
         "  |  Bottom= 3.00\n"
         "  |  IsValid= True\n"
         "  |  Width= 10.50\n"
         "  |  IntegerWidth= 11\n"
         "  |  Height= 3.00\n"
         "  |  IntegerHeight= 3\n"},
        // A NaN edge fails every comparison; its integer size is the one the processor's
        // conversion gives for a value out of range.
        {BRect(0, 0, NAN, 5),
         "  |  Left= 0.00\n"
         "  |  Top= 0.00\n"
         "  |  Right= nan\n"
         "  |  Bottom= 5.00\n"
         "  |  IsValid= False\n"
         "  |  Width= nan\n"
         "  |  IntegerWidth= -2147483648\n"
         "  |  Height= 5.00\n"
         "  |  IntegerHeight= 5\n"},
        // A line counts as valid; a size just above a whole number rounds up.
        {BRect(-3, 7, -3, 7.25),
         "  |  Left= -3.00\n"
         "  |  Top= 7.00\n"
         "  |  Right= -3.00\n"
         "  |  Bottom= 7.25\n"
         "  |  IsValid= True\n"
         "  |  Width= 0.00\n"
         "  |  IntegerWidth= 0\n"
         "  |  Height= 0.25\n"
         "  |  IntegerHeight= 1\n"},
        // The float difference rounds onto a whole number (3 and 5); the integer sizes take
        // the difference in double precision, which is just above it.
        {BRect(-0.0000001f, -0.0000001f, 3, 5),
         "  |  Left= -0.00\n"
         "  |  Top= -0.00\n"
         "  |  Right= 3.00\n"
         "  |  Bottom= 5.00\n"
         "  |  IsValid= True\n"
         "  |  Width= 3.00\n"
         "  |  IntegerWidth= 4\n"
         "  |  Height= 5.00\n"
         "  |  IntegerHeight= 6\n"},
    };
    for (const Case& c : cases) {
        // The table is const, so the inspector gets a copy that can be modified; the header must
        // then show the address of this copy, not that of the table entry.
        BRect rect = c.rect;
        EXPECT_SAME_TEXT("[BRect object, ptr=" + PointerText(&rect) + "]\n" + c.lines,
                         Dump(Inspect_BRect, &rect));
    }
}

TEST(InspectRectTest, LevelPrefixAndNull) {
    // Four different edges, so that a mix-up of sides would show in the text. Both sizes come to
    // 2, from 3 - 1 and 4 - 2.
    BRect rect(1, 2, 3, 4);
    EXPECT_SAME_TEXT("  |  Frame: [BRect object, ptr=" + PointerText(&rect) +
                         "]\n"
                         "  |    |  Left= 1.00\n"
                         "  |    |  Top= 2.00\n"
                         "  |    |  Right= 3.00\n"
                         "  |    |  Bottom= 4.00\n"
                         "  |    |  IsValid= True\n"
                         "  |    |  Width= 2.00\n"
                         "  |    |  IntegerWidth= 2\n"
                         "  |    |  Height= 2.00\n"
                         "  |    |  IntegerHeight= 2\n",
                     Dump(Inspect_BRect, &rect, 1, "Frame: "));
    // The NULL line takes its indentation from the level alone, here two units, and no header
    // precedes it.
    EXPECT_SAME_TEXT("  |    |  The BRect was NULL.\n", Dump<BRect>(Inspect_BRect, nullptr, 2));
}

// The nested rectangle of a frame or bounds: a local copy, so its pointer is masked.
std::string NestedRect(const char* indentation, const char* label, const char* lines) {
    // The indentation is put before the header only. The lines passed in must already carry
    // theirs, one unit deeper. As the pointer reads LOCAL, the result matches only a dump that
    // went through MaskLocalPointers.
    return std::string(indentation) + label + "[BRect object, ptr=LOCAL]\n" + lines;
}

TEST(InspectPolygonTest, CountAndFrameButNoVertices) {
    // No single vertex holds two sides of the frame at its top left or bottom right by accident
    // alone: the left edge -2 comes from the third point, the top 5 from the first, and the right
    // 30 and bottom 25 from the second. The width is therefore 30 - (-2) = 32.
    const BPoint points[] = {BPoint(10, 5), BPoint(30, 25), BPoint(-2, 15)};
    BPolygon polygon(points, 3);
    // The text goes straight from the count to the frame and ends there, so a dump that listed the
    // vertices would fail the comparison.
    EXPECT_SAME_TEXT("[BPolygon object, ptr=" + PointerText(&polygon) +
                         "]\n"
                         "  |  CountPoints= 3\n" +
                         NestedRect("  |  ", "Frame: ",
                                    "  |    |  Left= -2.00\n"
                                    "  |    |  Top= 5.00\n"
                                    "  |    |  Right= 30.00\n"
                                    "  |    |  Bottom= 25.00\n"
                                    "  |    |  IsValid= True\n"
                                    "  |    |  Width= 32.00\n"
                                    "  |    |  IntegerWidth= 32\n"
                                    "  |    |  Height= 20.00\n"
                                    "  |    |  IntegerHeight= 20\n"),
                     MaskLocalPointers(Dump(Inspect_BPolygon, &polygon), {&polygon}));
    EXPECT_SAME_TEXT("The BPolygon was NULL.\n", Dump<BPolygon>(Inspect_BPolygon, nullptr));
}

TEST(InspectRegionTest, EmptyRegionHasFrameCountAndCaptionOnly) {
    // A region without rectangles reports the frame 0, 0, -1, -1, which is invalid and has sizes
    // of -1.
    BRegion region;
    // The caption of the rectangle table is written even when no row follows it. The region's own
    // address is kept, while the frame's is masked as a local copy.
    EXPECT_SAME_TEXT("  |  [BRegion object, ptr=" + PointerText(&region) + "]\n" +
                         NestedRect("  |    |  ", "Frame: ",
                                    "  |    |    |  Left= 0.00\n"
                                    "  |    |    |  Top= 0.00\n"
                                    "  |    |    |  Right= -1.00\n"
                                    "  |    |    |  Bottom= -1.00\n"
                                    "  |    |    |  IsValid= False\n"
                                    "  |    |    |  Width= -1.00\n"
                                    "  |    |    |  IntegerWidth= -1\n"
                                    "  |    |    |  Height= -1.00\n"
                                    "  |    |    |  IntegerHeight= -1\n") +
                         "  |    |  CountRects= 0\n"
                         "  |    |  RectAt: Left,     Top,   Right,  Bottom\n",
                     MaskLocalPointers(Dump(Inspect_BRegion, &region, 1), {&region}));
}

TEST(InspectRegionTest, OneRowPerRectangleOneUnitDeeper) {
    // The three rectangles neither touch nor overlap, so the region keeps them apart: the first
    // two share the rows 2 to 40 but leave a gap between 300.5 and 400, and the third lies below
    // both.
    BRegion region(BRect(1, 2, 300.5, 40));
    region.Include(BRect(400, 2, 410, 40));
    region.Include(BRect(-5, 100, 12.125, 1000));
    // The table expected below has one row for each rectangle, so the test ends here if the region
    // merged or split them.
    ASSERT_EQ(region.CountRects(), 3);
    // The frame spans all three: left -5 and bottom 1000 come from the third, right 410 from the
    // second, which gives 415 by 998. Numbers in the rows are padded on the left to seven
    // characters, which 1000.00 fills exactly. 12.125 lies halfway between two printable values
    // and comes out as 12.12.
    EXPECT_SAME_TEXT("[BRegion object, ptr=" + PointerText(&region) + "]\n" +
                         NestedRect("  |  ", "Frame: ",
                                    "  |    |  Left= -5.00\n"
                                    "  |    |  Top= 2.00\n"
                                    "  |    |  Right= 410.00\n"
                                    "  |    |  Bottom= 1000.00\n"
                                    "  |    |  IsValid= True\n"
                                    "  |    |  Width= 415.00\n"
                                    "  |    |  IntegerWidth= 415\n"
                                    "  |    |  Height= 998.00\n"
                                    "  |    |  IntegerHeight= 998\n") +
                         "  |  CountRects= 3\n"
                         "  |  RectAt: Left,     Top,   Right,  Bottom\n"
                         "  |    |     1.00,    2.00,  300.50,   40.00\n"
                         "  |    |   400.00,    2.00,  410.00,   40.00\n"
                         "  |    |    -5.00,  100.00,   12.12, 1000.00\n",
                     MaskLocalPointers(Dump(Inspect_BRegion, &region), {&region}));
}

TEST(InspectBitmapTest, ValidBitmapWithViewsLocked) {
    // The last argument lets the bitmap hold views. Bounds include both edges, so 0 to 9 and 0 to
    // 4 are ten columns and five rows although the width reads 9. At four bytes a pixel that makes
    // 40 bytes per row and 200 in all.
    BBitmap bitmap(BRect(0, 0, 9, 4), B_RGB32, true);
    // The bitmap owns the view once it is added and deletes it along with itself.
    bitmap.AddChild(new BView(BRect(0, 0, 9, 4), "canvas", B_FOLLOW_ALL, 0));
    // The dump is expected to report IsLocked: True, so there is no point in going on without the
    // lock.
    ASSERT_TRUE(bitmap.Lock());
    EXPECT_SAME_TEXT("[BBitmap object, ptr=" + PointerText(&bitmap) +
                         "]\n"
                         "  |  BitsLength= 200\n" +
                         NestedRect("  |  ", "Bounds: ",
                                    "  |    |  Left= 0.00\n"
                                    "  |    |  Top= 0.00\n"
                                    "  |    |  Right= 9.00\n"
                                    "  |    |  Bottom= 4.00\n"
                                    "  |    |  IsValid= True\n"
                                    "  |    |  Width= 9.00\n"
                                    "  |    |  IntegerWidth= 9\n"
                                    "  |    |  Height= 4.00\n"
                                    "  |    |  IntegerHeight= 4\n") +
                         "  |  BytesPerRow= 40\n"
                         "  |  CountChildren= 1\n"
                         "  |  ColorSpace: [color_space enum, 0x00000008] B_RGB32\n"
                         "  |  IsValid: True\n"
                         "  |  IsLocked: True\n",
                     MaskLocalPointers(Dump(Inspect_BBitmap, &bitmap), {&bitmap}));
    // Released only after the dump, which has to see the bitmap locked.
    bitmap.Unlock();
}

TEST(InspectBitmapTest, InvalidBitmapStillShowsEveryAccessor) {
    // Without a colour space the bitmap is invalid and has no bits, so its length and bytes per
    // row are 0, yet its bounds are still reported.
    BBitmap bitmap(BRect(0, 0, 15, 15), B_NO_COLOR_SPACE);
    // Two lines about validity disagree here on purpose: "IsValid= True" belongs to the bounds
    // rectangle, and "IsValid: False", with a colon, to the bitmap. This bitmap was not made to
    // hold views, and it shows no children and no lock.
    EXPECT_SAME_TEXT("  |  [BBitmap object, ptr=" + PointerText(&bitmap) +
                         "]\n"
                         "  |    |  BitsLength= 0\n" +
                         NestedRect("  |    |  ", "Bounds: ",
                                    "  |    |    |  Left= 0.00\n"
                                    "  |    |    |  Top= 0.00\n"
                                    "  |    |    |  Right= 15.00\n"
                                    "  |    |    |  Bottom= 15.00\n"
                                    "  |    |    |  IsValid= True\n"
                                    "  |    |    |  Width= 15.00\n"
                                    "  |    |    |  IntegerWidth= 15\n"
                                    "  |    |    |  Height= 15.00\n"
                                    "  |    |    |  IntegerHeight= 15\n") +
                         "  |    |  BytesPerRow= 0\n"
                         "  |    |  CountChildren= 0\n"
                         "  |    |  ColorSpace: [color_space enum, 0000000000] B_NO_COLOR_SPACE\n"
                         "  |    |  IsValid: False\n"
                         "  |    |  IsLocked: False\n",
                     MaskLocalPointers(Dump(Inspect_BBitmap, &bitmap, 1), {&bitmap}));
    EXPECT_SAME_TEXT("The BBitmap was NULL.\n", Dump<BBitmap>(Inspect_BBitmap, nullptr));
}

TEST(GeometryTraceTest, ObjectTracesThroughThePort) {
    wisp_test::TraceReceiver viewer;
    // Enables event 4 of module 12. It must come before the traces, which are filtered by it.
    viewer.SetMask(12, 4);
    BPoint point(3, 4);
    BRect rect(0, 0, 1, 1);
    TraceObject(12, 4, 77, "geometry.cpp", "Shape::Move", &point, "moved");
    TraceObject(12, 4, 78, "geometry.cpp", "Shape::Move", &rect, "");
    // The cast gives the null pointer the type by which the region inspector is chosen.
    TraceObject(12, 4, 79, "geometry.cpp", "Shape::Move", static_cast<BRegion*>(nullptr), "");
    // Event 8 shares no bit with the mask 4, so this trace is dropped and three of the four calls
    // arrive.
    TraceObject(12, 8, 80, "geometry.cpp", "Shape::Move", &point, "event not enabled");

    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // The checks below index three traces, so a shorter vector has to end the test first.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].description, "moved");
    // The line is the number given to TraceObject, not the place of the call in this test.
    EXPECT_EQ(traces[0].record.line, 77u);
    // Neither the point nor the rectangle contains a nested object, so their details can be
    // compared without masking.
    EXPECT_SAME_TEXT("Inspecting a BPoint:\n\n[BPoint object, ptr=" + PointerText(&point) +
                         "]\n"
                         "  |  X= 3.00\n"
                         "  |  Y= 4.00\n",
                     traces[0].details);
    EXPECT_SAME_TEXT("Inspecting a BRect:\n\n[BRect object, ptr=" + PointerText(&rect) +
                         "]\n"
                         "  |  Left= 0.00\n"
                         "  |  Top= 0.00\n"
                         "  |  Right= 1.00\n"
                         "  |  Bottom= 1.00\n"
                         "  |  IsValid= True\n"
                         "  |  Width= 1.00\n"
                         "  |  IntegerWidth= 1\n"
                         "  |  Height= 1.00\n"
                         "  |  IntegerHeight= 1\n",
                     traces[1].details);
    // There is no empty line after this title, unlike the two above: the region inspector writes
    // no header for NULL, and the line break that would come before the header is missing along
    // with it.
    EXPECT_SAME_TEXT("Inspecting a BRegion:\nThe BRegion was NULL.\n", traces[2].details);
}

}  // namespace
