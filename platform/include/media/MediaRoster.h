// BMediaRoster: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIAROSTER_H
#define _MEDIAROSTER_H

class BMediaRoster {
public:
    BMediaRoster() {}
    virtual ~BMediaRoster() {}
};

#endif  // _MEDIAROSTER_H
