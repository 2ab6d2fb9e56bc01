// BMediaTrack: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIATRACK_H
#define _MEDIATRACK_H

class BMediaTrack {
public:
    BMediaTrack() {}
    virtual ~BMediaTrack() {}
};

#endif  // _MEDIATRACK_H
