// BPushGameSound: a game kit class the library names in its traces; it has no state yet.
#ifndef _PUSHGAMESOUND_H
#define _PUSHGAMESOUND_H

class BPushGameSound {
public:
    BPushGameSound() {}
    virtual ~BPushGameSound() {}
};

#endif  // _PUSHGAMESOUND_H
