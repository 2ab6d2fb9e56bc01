// BShape: a interface kit class the library names in its traces; it has no state yet.
#ifndef _SHAPE_H
#define _SHAPE_H

class BShape {
public:
    BShape() {}
    virtual ~BShape() {}
};

#endif  // _SHAPE_H
