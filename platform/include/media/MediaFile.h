// BMediaFile: a media kit class the library names in its traces; it has no state yet.
#ifndef _MEDIAFILE_H
#define _MEDIAFILE_H

class BMediaFile {
public:
    BMediaFile() {}
    virtual ~BMediaFile() {}
};

#endif  // _MEDIAFILE_H
