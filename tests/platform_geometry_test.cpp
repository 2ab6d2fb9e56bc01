// The geometry classes of the platform layer: rectangle arithmetic, polygons, and regions in
// their normal form.
#include <Polygon.h>
#include <Region.h>
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

// Shows rectangles as (left, top, right, bottom) in failure messages.
static void PrintTo(const BRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Gathers the rectangles in index order, so one comparison against an expected vector checks their
// number, their coordinates and the order the region keeps them in.
std::vector<BRect> RectsOf(const BRegion& region) {
    std::vector<BRect> rects;
    for (int32 i = 0; i < region.CountRects(); i++) rects.push_back(region.RectAt(i));
    return rects;
}

// The steps share one rectangle, each starting from the result of the last, so a wrong step also
// fails the checks after it. The Copy variants return a new rectangle and leave this one as it
// was.
TEST(RectTest, InsetOffsetAndResizeMoveTheRightEdges) {
    BRect rect(10, 20, 110, 70);
    // Positive insets shrink from both sides: left 10 + 5 = 15 and right 110 - 5 = 105, top 20 +
    // 10 = 30 and bottom 70 - 10 = 60. Negative ones grow it again.
    rect.InsetBy(5, 10);
    EXPECT_EQ(rect, BRect(15, 30, 105, 60));
    EXPECT_EQ(rect.InsetByCopy(BPoint(-5, -10)), BRect(10, 20, 110, 70));
    rect.OffsetBy(1, 2);
    EXPECT_EQ(rect, BRect(16, 32, 106, 62));
    // Moves the left top corner to the point and keeps the size: 106 - 16 = 90 wide and 62 - 32 =
    // 30 high.
    rect.OffsetTo(0, 0);
    EXPECT_EQ(rect, BRect(0, 0, 90, 30));
    EXPECT_EQ(rect.OffsetToCopy(B_ORIGIN + BPoint(5, 5)), BRect(5, 5, 95, 35));
    // Sizes are differences between edges, so a width of 9 from left 0 puts the right edge at 9.
    rect.ResizeTo(9, 4);
    EXPECT_EQ(rect, BRect(0, 0, 9, 4));
    rect.ResizeBy(1, -1);
    EXPECT_EQ(rect.IntegerWidth(), 10);
    EXPECT_EQ(rect.IntegerHeight(), 3);
    // A fractional width is rounded up: 10.5 gives 11.
    EXPECT_EQ(BRect(0, 0, 10.5, 3).IntegerWidth(), 11);
}

TEST(RectTest, IntersectionUnionAndContainment) {
    struct Case {
        BRect a, b;
        bool intersects;
        BRect intersection, hull;
    };
    // An intersection takes the larger left and top and the smaller right and bottom. For the
    // third pair that is left 11 and right 10, an inverted rectangle, which IsValid() rejects. A
    // default rectangle ends at -1, so it empties the intersection and adds nothing to the hull.
    const Case cases[] = {
        {BRect(0, 0, 10, 10), BRect(5, 5, 20, 20), true, BRect(5, 5, 10, 10), BRect(0, 0, 20, 20)},
        // Shared edges belong to both.
        {BRect(0, 0, 10, 10), BRect(10, 10, 20, 20), true, BRect(10, 10, 10, 10),
         BRect(0, 0, 20, 20)},
        {BRect(0, 0, 10, 10), BRect(11, 0, 20, 10), false, BRect(11, 0, 10, 10),
         BRect(0, 0, 20, 10)},
        {BRect(0, 0, 10, 10), BRect(), false, BRect(0, 0, -1, -1), BRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        // Asked both ways round, since the answer must not depend on which rectangle is the
        // receiver.
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ((c.a & c.b).IsValid(), c.intersects);
        EXPECT_EQ(c.a | c.b, c.hull);
    }
    BRect box(0, 0, 10, 10);
    EXPECT_TRUE(box.Contains(BPoint(10, 0)));
    EXPECT_FALSE(box.Contains(BPoint(10.5, 0)));
    EXPECT_TRUE(box.Contains(BRect(2, 2, 10, 10)));
    EXPECT_FALSE(box.Contains(BRect(2, 2, 11, 10)));
    // An invalid rectangle is not contained, although both of its corners lie inside the box.
    EXPECT_FALSE(box.Contains(BRect(5, 5, 4, 4)));
    // Ordered comparisons with NAN are false, so validity has to be a test that the edges are in
    // order, not that they are out of order.
    EXPECT_FALSE(BRect(0, 0, NAN, 5).IsValid());

    BPoint point(-3, 50);
    // Each coordinate is clamped by itself: x from -3 up to 0, y from 50 down to 10.
    point.ConstrainTo(box);
    EXPECT_EQ(point, BPoint(0, 10));
}

TEST(PolygonTest, FrameFollowsThePointsAndMapping) {
    BPolygon empty;
    EXPECT_EQ(empty.CountPoints(), 0);
    EXPECT_FALSE(empty.Frame().IsValid());
    // A null array gives an empty polygon whatever count comes with it.
    EXPECT_EQ(BPolygon(nullptr, 3).CountPoints(), 0);

    const BPoint triangle[] = {BPoint(10, 5), BPoint(30, 25), BPoint(-2, 15)};
    BPolygon polygon(triangle, 3);
    EXPECT_EQ(polygon.CountPoints(), 3);
    EXPECT_EQ(polygon.Frame(), BRect(-2, 5, 30, 25));
    const BPoint more[] = {BPoint(40, 0)};
    // The added point (40, 0) moves the right edge from 30 to 40 and the top from 5 to 0; the
    // frame has to grow with every addition.
    polygon.AddPoints(more, 1);
    EXPECT_EQ(polygon.CountPoints(), 4);
    EXPECT_EQ(polygon.Frame(), BRect(-2, 0, 40, 25));

    // Maps from the first rectangle to the second: x is scaled by 84 / 42 = 2 and y by 100 / 25 =
    // 4. The point (10, 5) becomes ((10 + 2) * 2, 5 * 4) = (24, 20).
    polygon.MapTo(BRect(-2, 0, 40, 25), BRect(0, 0, 84, 100));
    EXPECT_EQ(polygon.Frame(), BRect(0, 0, 84, 100));
    BPolygon copy(&polygon);
    EXPECT_EQ(copy.CountPoints(), 4);
    EXPECT_EQ(copy.Frame(), polygon.Frame());
}

TEST(RegionTest, EmptyAndSingleRectangle) {
    BRegion region;
    EXPECT_EQ(region.CountRects(), 0);
    EXPECT_FALSE(region.Frame().IsValid());
    // An index out of range yields an invalid rectangle, so callers can test the result instead of
    // the index.
    EXPECT_FALSE(region.RectAt(0).IsValid());
    region.Include(BRect(5, 5, 4, 4));  // invalid: ignored
    EXPECT_EQ(region.CountRects(), 0);

    region.Set(BRect(1, 2, 300.5, 40));
    ASSERT_EQ(region.CountRects(), 1);
    EXPECT_EQ(region.RectAt(0), BRect(1, 2, 300.5, 40));
    EXPECT_EQ(region.Frame(), BRect(1, 2, 300.5, 40));
    EXPECT_FALSE(region.RectAt(1).IsValid());
    EXPECT_FALSE(region.RectAt(-1).IsValid());
    region.MakeEmpty();
    EXPECT_EQ(region.CountRects(), 0);
}

TEST(RegionTest, IncludeKeepsDisjointBandsAndMergesNeighbours) {
    // The rectangles to include, and the list the region must hold afterwards whichever order they
    // arrive in.
    struct Case {
        std::vector<BRect> included;
        std::vector<BRect> normal;
    };
    // Edges name the last pixel covered, so 9 and 10 are neighbours with no gap. In the
    // overlapping case the rows are cut at 5 and 10: rows 5 to 9 hold 0..9 and 5..14, which join
    // into 0..14.
    const Case cases[] = {
        // Side by side pixels merge; so do rectangles stacked exactly.
        {{BRect(0, 0, 9, 9), BRect(10, 0, 19, 9)}, {BRect(0, 0, 19, 9)}},
        {{BRect(0, 0, 9, 9), BRect(0, 10, 9, 19)}, {BRect(0, 0, 9, 19)}},
        // A rectangle inside another adds nothing.
        {{BRect(0, 0, 99, 99), BRect(10, 10, 20, 20)}, {BRect(0, 0, 99, 99)}},
        // Overlapping squares: three bands, the middle one a single span.
        {{BRect(0, 0, 9, 9), BRect(5, 5, 14, 14)},
         {BRect(0, 0, 9, 4), BRect(0, 5, 14, 9), BRect(5, 10, 14, 14)}},
        // Two separate rectangles in one band are sorted left to right.
        {{BRect(50, 0, 59, 9), BRect(0, 0, 9, 9)}, {BRect(0, 0, 9, 9), BRect(50, 0, 59, 9)}},
    };
    for (const Case& c : cases) {
        BRegion forwards, backwards;
        for (const BRect& rect : c.included) forwards.Include(rect);
        for (auto it = c.included.rbegin(); it != c.included.rend(); ++it) backwards.Include(*it);
        EXPECT_EQ(RectsOf(forwards), c.normal);
        // Equality can compare the stored rectangles only because the normal form is the same for
        // both orders.
        EXPECT_TRUE(forwards == backwards);
    }
}

TEST(RegionTest, ExcludeAndIntersect) {
    BRegion frame(BRect(0, 0, 9, 9));
    // Rows 0 to 2 and 7 to 9 stay whole, while rows 3 to 6 split into 0..2 and 7..9, making four
    // rectangles.
    frame.Exclude(BRect(3, 3, 6, 6));  // a hole in the middle
    EXPECT_EQ(RectsOf(frame), (std::vector<BRect>{BRect(0, 0, 9, 2), BRect(0, 3, 2, 6),
                                                  BRect(7, 3, 9, 6), BRect(0, 7, 9, 9)}));
    EXPECT_EQ(frame.Frame(), BRect(0, 0, 9, 9));
    EXPECT_FALSE(frame.Contains(BPoint(4, 4)));
    EXPECT_TRUE(frame.Contains(BPoint(1, 4)));
    EXPECT_FALSE(frame.Intersects(BRect(4, 4, 5, 5)));
    // Reaches columns 7 and 8, right of the hole; the rectangle before it stays wholly inside the
    // hole.
    EXPECT_TRUE(frame.Intersects(BRect(4, 4, 8, 5)));

    BRegion hole(BRect(3, 3, 6, 6));
    // Filling the hole must merge the four pieces back into one rectangle, not leave five.
    frame.Include(&hole);
    EXPECT_EQ(RectsOf(frame), (std::vector<BRect>{BRect(0, 0, 9, 9)}));

    BRegion right(BRect(5, -10, 50, 4));
    // Only columns 5 to 9 and rows 0 to 4 are common to both, so excluding the same region next
    // leaves nothing.
    frame.IntersectWith(&right);
    EXPECT_EQ(RectsOf(frame), (std::vector<BRect>{BRect(5, 0, 9, 4)}));
    frame.Exclude(&right);
    EXPECT_EQ(frame.CountRects(), 0);
    EXPECT_FALSE(frame.Frame().IsValid());

    BRegion moved(BRect(0, 0, 1, 1));
    moved.Include(BRect(5, 5, 6, 6));
    // The offset has to reach the frame as well as each rectangle.
    moved.OffsetBy(10, 20);
    EXPECT_EQ(RectsOf(moved), (std::vector<BRect>{BRect(10, 20, 11, 21), BRect(15, 25, 16, 26)}));
    EXPECT_EQ(moved.Frame(), BRect(10, 20, 16, 26));
}

}  // namespace
