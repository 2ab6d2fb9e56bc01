// BRegion: an area of the plane made of rectangles. The rectangles are kept normalised: they
// do not overlap, they are sorted top to bottom and then left to right in horizontal bands, and
// neighbours that can be merged are merged, so that one area always has one set of rectangles.
// Edges belong to a rectangle, as for BRect: (0, 0, 9, 9) and (10, 0, 19, 9) are neighbours
// and merge into (0, 0, 19, 9).
#ifndef _REGION_H
#define _REGION_H

#include <Rect.h>

#include <vector>

class BRegion {
public:
    BRegion();
    BRegion(const BRegion& other);
    // An invalid rectangle gives an empty region.
    explicit BRegion(BRect rect);
    virtual ~BRegion();
    BRegion& operator=(const BRegion& other);
    bool operator==(const BRegion& other) const;
    bool operator!=(const BRegion& other) const { return !(*this == other); }

    void Set(BRect rect);
    void MakeEmpty();

    // The smallest rectangle that holds the region; invalid when the region is empty.
    BRect Frame() const { return fFrame; }
    int32 CountRects() const { return static_cast<int32>(fRects.size()); }
    // The rectangle at index, or an invalid rectangle outside 0 .. CountRects() - 1.
    BRect RectAt(int32 index) const;

    bool Intersects(BRect rect) const;
    bool Contains(BPoint point) const;

    void OffsetBy(float dx, float dy);
    void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }

    // Invalid rectangles and NULL regions change nothing.
    void Include(BRect rect);
    void Include(const BRegion* region);
    void Exclude(BRect rect);
    void Exclude(const BRegion* region);
    void IntersectWith(const BRegion* region);

    void PrintToStream() const;

private:
    void Assign(std::vector<BRect>&& rects);

    std::vector<BRect> fRects;
    BRect fFrame;
};

#endif  // _REGION_H
