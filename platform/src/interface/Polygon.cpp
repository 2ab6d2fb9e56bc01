// BPolygon: the vertex list and its frame, kept up to date on every change.
#include <Polygon.h>
#include <stdio.h>

BPolygon::BPolygon() = default;

BPolygon::BPolygon(const BPoint* points, int32 count) { AddPoints(points, count); }

BPolygon::BPolygon(const BPolygon& other) : fPoints(other.fPoints), fFrame(other.fFrame) {}

BPolygon::BPolygon(const BPolygon* other) {
    if (other != nullptr) *this = *other;
}

BPolygon::~BPolygon() = default;

BPolygon& BPolygon::operator=(const BPolygon& other) {
    fPoints = other.fPoints;
    fFrame = other.fFrame;
    return *this;
}

void BPolygon::AddPoints(const BPoint* points, int32 count) {
    if (points == nullptr || count <= 0) return;
    fPoints.insert(fPoints.end(), points, points + count);
    UpdateFrame();
}

namespace {
// The coordinate of value on the axis from [from0, from1] to [to0, to1]; a source of no extent
// maps everything to the start of the destination.
float MapCoordinate(float value, float from0, float from1, float to0, float to1) {
    float extent = from1 - from0;
    if (extent == 0) return to0;
    return to0 + (value - from0) * (to1 - to0) / extent;
}
}  // namespace

void BPolygon::MapTo(BRect source, BRect destination) {
    for (BPoint& point : fPoints) {
        point.x =
            MapCoordinate(point.x, source.left, source.right, destination.left, destination.right);
        point.y =
            MapCoordinate(point.y, source.top, source.bottom, destination.top, destination.bottom);
    }
    UpdateFrame();
}

void BPolygon::PrintToStream() const {
    for (const BPoint& point : fPoints) point.PrintToStream();
}

void BPolygon::UpdateFrame() {
    if (fPoints.empty()) {
        fFrame = BRect();
        return;
    }
    fFrame = BRect(fPoints[0], fPoints[0]);
    for (const BPoint& point : fPoints) fFrame = fFrame | BRect(point, point);
}
