// BAutolock: a support kit class the library names in its traces; it has no state yet.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

class BAutolock {
public:
    BAutolock() {}
    virtual ~BAutolock() {}
};

#endif  // _AUTOLOCK_H
