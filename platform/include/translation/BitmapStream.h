// BBitmapStream: a translation kit class the library names in its traces; it has no state yet.
#ifndef _BITMAPSTREAM_H
#define _BITMAPSTREAM_H

class BBitmapStream {
public:
    BBitmapStream() {}
    virtual ~BBitmapStream() {}
};

#endif  // _BITMAPSTREAM_H
