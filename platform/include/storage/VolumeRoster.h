// BVolumeRoster: a storage kit class the library names in its traces; it has no state yet.
#ifndef _VOLUMEROSTER_H
#define _VOLUMEROSTER_H

class BVolumeRoster {
public:
    BVolumeRoster() {}
    virtual ~BVolumeRoster() {}
};

#endif  // _VOLUMEROSTER_H
