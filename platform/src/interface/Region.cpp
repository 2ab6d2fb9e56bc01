// BRegion: set operations on rectangles, computed band by band.
//
// Every operation works on half-open boxes [left, right + 1) x [top, bottom + 1) in double
// precision, so that inclusive edges behave like pixels (neighbours merge, a one-pixel hole can
// be cut) and a float coordinate survives the round trip unchanged. The plane is cut into
// horizontal slabs at every top and bottom edge; in each slab both operands are a sorted list
// of disjoint spans, combined by the operation; equal neighbouring slabs are joined into one
// band. The result is the normal form, whatever the order of the calls that built it.
#include <Region.h>
#include <stdio.h>

#include <algorithm>

namespace {

// Computes with regions kept as lists of inclusive rectangles. Include, Exclude and IntersectWith
// pass the region's rectangles and the operand to Combine, which converts them to boxes, combines
// the spans of each slab and converts the bands back. The result goes to Assign, which stores the
// list and derives fFrame from it, so the two stay in step. The tests for points and rectangles
// read the list directly, and equality relies on equal areas having equal lists.
struct Box {
    double left, top, right, bottom;  // right and bottom excluded
};

struct Span {
    double left, right;
    bool operator==(const Span& other) const { return left == other.left && right == other.right; }
};

struct Band {
    double top, bottom;
    std::vector<Span> spans;
};

enum class Operation { kUnion, kDifference, kIntersection };

bool Keeps(Operation operation, bool inFirst, bool inSecond) {
    switch (operation) {
        case Operation::kUnion:
            return inFirst || inSecond;
        case Operation::kDifference:
            return inFirst && !inSecond;
        case Operation::kIntersection:
            return inFirst && inSecond;
    }
    return false;
}

std::vector<Box> ToBoxes(const std::vector<BRect>& rects) {
    std::vector<Box> boxes;
    for (const BRect& rect : rects) {
        // Dropping invalid rectangles here makes including or excluding one leave the area as it
        // is.
        if (!rect.IsValid()) continue;
        // The 1 is added in double: 0 to 9 becomes [0, 10), which shares the edge 10 with its
        // neighbour 10 to 19.
        boxes.push_back({rect.left, rect.top, double(rect.right) + 1, double(rect.bottom) + 1});
    }
    return boxes;
}

// The boxes that cover the whole slab [top, bottom), as sorted, merged spans.
std::vector<Span> SpansInSlab(const std::vector<Box>& boxes, double top, double bottom) {
    std::vector<Span> spans;
    for (const Box& box : boxes)
        if (box.top <= top && box.bottom >= bottom) spans.push_back({box.left, box.right});
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& span : spans) {
        // Sorted by left edge, a span can only join the last merged one. The maximum matters when
        // it lies inside that one: [0, 10) followed by [2, 5) must stay [0, 10).
        if (!merged.empty() && span.left <= merged.back().right)
            merged.back().right = std::max(merged.back().right, span.right);
        else
            merged.push_back(span);
    }
    return merged;
}

// A single span must do the covering; that works because SpansInSlab has merged touching spans and
// CombineSpans asks only about pieces between neighbouring edges.
bool Covers(const std::vector<Span>& spans, double left, double right) {
    for (const Span& span : spans)
        if (span.left <= left && span.right >= right) return true;
    return false;
}

// Cuts the line at every edge of both lists and decides piece by piece. For [0, 10) minus [3, 4)
// the edges are 0, 3, 4, 10, and the pieces [0, 3) and [4, 10) remain.
std::vector<Span> CombineSpans(const std::vector<Span>& first, const std::vector<Span>& second,
                               Operation operation) {
    std::vector<double> edges;
    for (const auto* spans : {&first, &second})
        for (const Span& span : *spans) {
            edges.push_back(span.left);
            edges.push_back(span.right);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Span> result;
    for (size_t i = 0; i + 1 < edges.size(); i++) {
        double left = edges[i], right = edges[i + 1];
        if (!Keeps(operation, Covers(first, left, right), Covers(second, left, right))) continue;
        // Kept pieces that touch are joined, so an edge of one operand inside the other leaves no
        // seam.
        if (!result.empty() && result.back().right == left)
            result.back().right = right;
        else
            result.push_back({left, right});
    }
    return result;
}

std::vector<BRect> Combine(const std::vector<BRect>& firstRects,
                           const std::vector<BRect>& secondRects, Operation operation) {
    std::vector<Box> first = ToBoxes(firstRects), second = ToBoxes(secondRects);
    std::vector<double> edges;
    for (const auto* boxes : {&first, &second})
        for (const Box& box : *boxes) {
            edges.push_back(box.top);
            edges.push_back(box.bottom);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < edges.size(); i++) {
        // No box begins or ends inside a slab, so the test for full cover in SpansInSlab misses
        // none.
        double top = edges[i], bottom = edges[i + 1];
        std::vector<Span> spans = CombineSpans(SpansInSlab(first, top, bottom),
                                               SpansInSlab(second, top, bottom), operation);
        if (spans.empty()) continue;
        // The edge test keeps bands apart when an empty slab was skipped between them. Equal spans
        // over rows 0 to 4 and 5 to 9 become one band, 0 to 9.
        if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans)
            bands.back().bottom = bottom;
        else
            bands.push_back({top, bottom, std::move(spans)});
    }

    std::vector<BRect> rects;
    for (const Band& band : bands)
        for (const Span& span : band.spans)
            rects.emplace_back(float(span.left), float(band.top), float(span.right - 1),
                               float(band.bottom - 1));
    return rects;
}

}  // namespace

BRegion::BRegion() = default;

BRegion::BRegion(const BRegion& other) : fRects(other.fRects), fFrame(other.fFrame) {}

BRegion::BRegion(BRect rect) { Set(rect); }

BRegion::~BRegion() = default;

BRegion& BRegion::operator=(const BRegion& other) {
    fRects = other.fRects;
    fFrame = other.fFrame;
    return *this;
}

bool BRegion::operator==(const BRegion& other) const { return fRects == other.fRects; }

void BRegion::Set(BRect rect) {
    std::vector<BRect> rects;
    if (rect.IsValid()) rects.push_back(rect);
    Assign(std::move(rects));
}

void BRegion::MakeEmpty() { Assign({}); }

BRect BRegion::RectAt(int32 index) const {
    if (index < 0 || index >= CountRects()) return BRect();
    return fRects[static_cast<size_t>(index)];
}

bool BRegion::Intersects(BRect rect) const {
    for (const BRect& own : fRects)
        if (own.Intersects(rect)) return true;
    return false;
}

bool BRegion::Contains(BPoint point) const {
    for (const BRect& own : fRects)
        if (own.Contains(point)) return true;
    return false;
}

void BRegion::OffsetBy(float dx, float dy) {
    for (BRect& rect : fRects) rect.OffsetBy(dx, dy);
    // An empty region has an invalid frame, which stays as Assign left it.
    if (fFrame.IsValid()) fFrame.OffsetBy(dx, dy);
}

void BRegion::Include(BRect rect) { Assign(Combine(fRects, {rect}, Operation::kUnion)); }

void BRegion::Include(const BRegion* region) {
    // Combine builds a new list before Assign replaces the old one, so region may be this very
    // object; NULL changes nothing.
    if (region != nullptr) Assign(Combine(fRects, region->fRects, Operation::kUnion));
}

void BRegion::Exclude(BRect rect) { Assign(Combine(fRects, {rect}, Operation::kDifference)); }

void BRegion::Exclude(const BRegion* region) {
    if (region != nullptr) Assign(Combine(fRects, region->fRects, Operation::kDifference));
}

// NULL leaves the region as it is, while an empty region empties it.
void BRegion::IntersectWith(const BRegion* region) {
    if (region != nullptr) Assign(Combine(fRects, region->fRects, Operation::kIntersection));
}

void BRegion::PrintToStream() const {
    printf("BRegion: frame ");
    fFrame.PrintToStream();
    for (const BRect& rect : fRects) {
        printf("  ");
        rect.PrintToStream();
    }
}

void BRegion::Assign(std::vector<BRect>&& rects) {
    fRects = std::move(rects);
    fFrame = BRect();
    // Starting from the first rectangle keeps the default BRect out of the union.
    for (size_t i = 0; i < fRects.size(); i++) fFrame = i == 0 ? fRects[0] : fFrame | fRects[i];
}
