// BSound: a media kit class the library names in its traces; it has no state yet.
#ifndef _SOUND_H
#define _SOUND_H

class BSound {
public:
    BSound() {}
    virtual ~BSound() {}
};

#endif  // _SOUND_H
