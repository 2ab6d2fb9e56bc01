// BSoundFile: a media kit class the library names in its traces; it has no state yet.
#ifndef _SOUNDFILE_H
#define _SOUNDFILE_H

class BSoundFile {
public:
    BSoundFile() {}
    virtual ~BSoundFile() {}
};

#endif  // _SOUNDFILE_H
