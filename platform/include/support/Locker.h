// BLocker: a support kit class the library names in its traces; it has no state yet.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <OS.h>
#include <SupportDefs.h>

class BLocker {
public:
    BLocker() {}
    virtual ~BLocker() {}
};

#endif  // _LOCKER_H
