// BMediaDecoder: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIADECODER_H
#define _MEDIADECODER_H

class BMediaDecoder {
public:
    BMediaDecoder() {}
    virtual ~BMediaDecoder() {}
};

#endif  // _MEDIADECODER_H
