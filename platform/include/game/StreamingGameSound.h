// BStreamingGameSound: a game kit class the library names in its traces; it has no state yet.
#ifndef _STREAMINGGAMESOUND_H
#define _STREAMINGGAMESOUND_H

class BStreamingGameSound {
public:
    BStreamingGameSound() {}
    virtual ~BStreamingGameSound() {}
};

#endif  // _STREAMINGGAMESOUND_H
