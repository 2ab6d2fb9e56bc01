// BFileGameSound: a game kit class the library names in its traces; it has no state yet.
#ifndef _FILEGAMESOUND_H
#define _FILEGAMESOUND_H

class BFileGameSound {
public:
    BFileGameSound() {}
    virtual ~BFileGameSound() {}
};

#endif  // _FILEGAMESOUND_H
