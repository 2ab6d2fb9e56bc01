// BMediaTheme: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIATHEME_H
#define _MEDIATHEME_H

class BMediaTheme {
public:
    BMediaTheme() {}
    virtual ~BMediaTheme() {}
};

#endif  // _MEDIATHEME_H
