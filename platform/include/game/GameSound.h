// BGameSound: a game kit class the library names in its traces; it has no state yet.
#ifndef _GAMESOUND_H
#define _GAMESOUND_H

class BGameSound {
public:
    BGameSound() {}
    virtual ~BGameSound() {}
};

#endif  // _GAMESOUND_H
