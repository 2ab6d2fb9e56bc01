// BBuffer, BSmallBuffer: media kit classes the library names in its traces; they have no state yet.
#ifndef _BUFFER_H
#define _BUFFER_H

class BBuffer {
public:
    BBuffer() {}
    virtual ~BBuffer() {}
};

class BSmallBuffer {
public:
    BSmallBuffer() {}
    virtual ~BSmallBuffer() {}
};

#endif  // _BUFFER_H
