// BControllable: a media kit class the library names in its traces; it has no state yet.
#ifndef _CONTROLLABLE_H
#define _CONTROLLABLE_H

class BControllable {
public:
    BControllable() {}
    virtual ~BControllable() {}
};

#endif  // _CONTROLLABLE_H
