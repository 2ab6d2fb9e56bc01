// BBufferIO: a support kit class the library names in its traces; it has no state yet.
#ifndef _BUFFERIO_H
#define _BUFFERIO_H

class BBufferIO {
public:
    BBufferIO() {}
    virtual ~BBufferIO() {}
};

#endif  // _BUFFERIO_H
