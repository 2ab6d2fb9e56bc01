// BPicture: a interface kit class the library names in its traces; it has no state yet.
#ifndef _PICTURE_H
#define _PICTURE_H

class BPicture {
public:
    BPicture() {}
    virtual ~BPicture() {}
};

#endif  // _PICTURE_H
