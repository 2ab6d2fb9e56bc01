// BSymLink: a storage kit class the library names in its traces; it has no state yet.
#ifndef _SYMLINK_H
#define _SYMLINK_H

class BSymLink {
public:
    BSymLink() {}
    virtual ~BSymLink() {}
};

#endif  // _SYMLINK_H
