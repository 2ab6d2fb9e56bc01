// BSoundPlayer: a media kit class the library names in its traces; it has no state yet.
#ifndef _SOUNDPLAYER_H
#define _SOUNDPLAYER_H

class BSoundPlayer {
public:
    BSoundPlayer() {}
    virtual ~BSoundPlayer() {}
};

#endif  // _SOUNDPLAYER_H
