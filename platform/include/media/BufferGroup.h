// BBufferGroup: a media kit class the library names in its traces; it has no state yet.
#ifndef _BUFFERGROUP_H
#define _BUFFERGROUP_H

class BBufferGroup {
public:
    BBufferGroup() {}
    virtual ~BBufferGroup() {}
};

#endif  // _BUFFERGROUP_H
