// BList: a support kit class the library names in its traces; it has no state yet.
#ifndef _LIST_H
#define _LIST_H

#include <SupportDefs.h>

class BList {
public:
    BList() {}
    virtual ~BList() {}
};

#endif  // _LIST_H
