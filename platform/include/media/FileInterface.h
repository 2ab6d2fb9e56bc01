// BFileInterface: a media kit class the library names in its traces; it has no state yet.
#ifndef _FILEINTERFACE_H
#define _FILEINTERFACE_H

class BFileInterface {
public:
    BFileInterface() {}
    virtual ~BFileInterface() {}
};

#endif  // _FILEINTERFACE_H
