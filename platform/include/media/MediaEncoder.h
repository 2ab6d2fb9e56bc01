// BMediaEncoder: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIAENCODER_H
#define _MEDIAENCODER_H

class BMediaEncoder {
public:
    BMediaEncoder() {}
    virtual ~BMediaEncoder() {}
};

#endif  // _MEDIAENCODER_H
