// BRect: a rectangle given by its left, top, right and bottom coordinates. The edges belong to
// the rectangle: (0, 0, 9, 9) covers ten pixels in each direction, and its Width() is 9.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>
#include <math.h>

class BRect {
public:
    float left;
    float top;
    float right;
    float bottom;

    // The default rectangle is invalid (right < left).
    constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

    void Set(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }
    void SetLeftTop(BPoint p) {
        left = p.x;
        top = p.y;
    }
    void SetRightBottom(BPoint p) {
        right = p.x;
        bottom = p.y;
    }
    void SetLeftBottom(BPoint p) {
        left = p.x;
        bottom = p.y;
    }
    void SetRightTop(BPoint p) {
        right = p.x;
        top = p.y;
    }

    // Moves every edge inwards (outwards for negative amounts).
    void InsetBy(float dx, float dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
    }
    void InsetBy(BPoint delta) { InsetBy(delta.x, delta.y); }
    BRect& InsetBySelf(float dx, float dy) {
        InsetBy(dx, dy);
        return *this;
    }
    BRect& InsetBySelf(BPoint delta) { return InsetBySelf(delta.x, delta.y); }
    BRect InsetByCopy(float dx, float dy) const {
        BRect copy(*this);
        copy.InsetBy(dx, dy);
        return copy;
    }
    BRect InsetByCopy(BPoint delta) const { return InsetByCopy(delta.x, delta.y); }

    void OffsetBy(float dx, float dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
    BRect& OffsetBySelf(float dx, float dy) {
        OffsetBy(dx, dy);
        return *this;
    }
    BRect& OffsetBySelf(BPoint delta) { return OffsetBySelf(delta.x, delta.y); }
    BRect OffsetByCopy(float dx, float dy) const {
        BRect copy(*this);
        copy.OffsetBy(dx, dy);
        return copy;
    }
    BRect OffsetByCopy(BPoint delta) const { return OffsetByCopy(delta.x, delta.y); }

    // Moves the rectangle so that its left top corner is at (x, y); the size stays.
    void OffsetTo(float x, float y) { OffsetBy(x - left, y - top); }
    void OffsetTo(BPoint p) { OffsetTo(p.x, p.y); }
    BRect& OffsetToSelf(float x, float y) {
        OffsetTo(x, y);
        return *this;
    }
    BRect& OffsetToSelf(BPoint p) { return OffsetToSelf(p.x, p.y); }
    BRect OffsetToCopy(float x, float y) const {
        BRect copy(*this);
        copy.OffsetTo(x, y);
        return copy;
    }
    BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }

    // Moves the right and bottom edges; the left top corner stays.
    void ResizeBy(float dx, float dy) {
        right += dx;
        bottom += dy;
    }
    void ResizeTo(float width, float height) {
        right = left + width;
        bottom = top + height;
    }

    float Width() const { return right - left; }
    int32 IntegerWidth() const { return static_cast<int32>(ceil(right - left)); }
    float Height() const { return bottom - top; }
    int32 IntegerHeight() const { return static_cast<int32>(ceil(bottom - top)); }
    // False when an edge is crossed, and for every rectangle with a NaN coordinate.
    bool IsValid() const { return left <= right && top <= bottom; }

    // Invalid rectangles neither contain nor intersect anything.
    bool Intersects(BRect other) const {
        return IsValid() && other.IsValid() && other.left <= right && other.right >= left &&
               other.top <= bottom && other.bottom >= top;
    }
    bool Contains(BPoint p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    bool Contains(BRect other) const {
        return IsValid() && other.IsValid() && other.left >= left && other.right <= right &&
               other.top >= top && other.bottom <= bottom;
    }

    // The intersection (invalid when the rectangles do not meet) and the smallest rectangle
    // that holds both.
    BRect operator&(BRect other) const {
        return BRect(fmaxf(left, other.left), fmaxf(top, other.top), fminf(right, other.right),
                     fminf(bottom, other.bottom));
    }
    BRect operator|(BRect other) const {
        return BRect(fminf(left, other.left), fminf(top, other.top), fmaxf(right, other.right),
                     fmaxf(bottom, other.bottom));
    }

    bool operator==(const BRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const BRect& o) const { return !(*this == o); }

    // Writes "BRect(l:0.0, t:0.0, r:9.0, b:9.0)" and a line end to standard output.
    void PrintToStream() const;
};

#endif  // _RECT_H
