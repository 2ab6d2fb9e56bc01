// BMediaFiles: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIAFILES_H
#define _MEDIAFILES_H

class BMediaFiles {
public:
    BMediaFiles() {}
    virtual ~BMediaFiles() {}
};

#endif  // _MEDIAFILES_H
