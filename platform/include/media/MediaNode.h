// BMediaNode: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIANODE_H
#define _MEDIANODE_H

class BMediaNode {
public:
    BMediaNode() {}
    virtual ~BMediaNode() {}
};

#endif  // _MEDIANODE_H
