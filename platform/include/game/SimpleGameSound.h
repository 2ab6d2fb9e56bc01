// BSimpleGameSound: a game kit class the library names in its traces; it has no state yet.
#ifndef _SIMPLEGAMESOUND_H
#define _SIMPLEGAMESOUND_H

class BSimpleGameSound {
public:
    BSimpleGameSound() {}
    virtual ~BSimpleGameSound() {}
};

#endif  // _SIMPLEGAMESOUND_H
