// BPolygon: a closed figure given by its vertices in order.
#ifndef _POLYGON_H
#define _POLYGON_H

#include <Rect.h>

#include <vector>

class BPolygon {
public:
    BPolygon();
    // Copies count points; a NULL array or a count of 0 or less gives an empty polygon.
    BPolygon(const BPoint* points, int32 count);
    BPolygon(const BPolygon& other);
    explicit BPolygon(const BPolygon* other);
    virtual ~BPolygon();
    BPolygon& operator=(const BPolygon& other);

    void AddPoints(const BPoint* points, int32 count);
    int32 CountPoints() const { return static_cast<int32>(fPoints.size()); }
    // The smallest rectangle that holds every vertex; invalid for an empty polygon.
    BRect Frame() const { return fFrame; }
    // Scales and moves every vertex from the coordinates of source to those of destination.
    void MapTo(BRect source, BRect destination);
    void PrintToStream() const;

private:
    void UpdateFrame();

    std::vector<BPoint> fPoints;
    BRect fFrame;
};

#endif  // _POLYGON_H
