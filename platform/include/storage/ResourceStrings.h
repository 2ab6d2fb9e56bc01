// BResourceStrings: a storage kit class the library names in its traces; it has no state yet.
#ifndef _RESOURCESTRINGS_H
#define _RESOURCESTRINGS_H

class BResourceStrings {
public:
    BResourceStrings() {}
    virtual ~BResourceStrings() {}
};

#endif  // _RESOURCESTRINGS_H
