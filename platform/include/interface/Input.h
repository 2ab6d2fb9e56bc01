// BInputDevice: a interface kit class the library names in its traces; it has no state yet.
#ifndef _INPUT_H
#define _INPUT_H

#include <InterfaceEnums.h>

class BInputDevice {
public:
    BInputDevice() {}
    virtual ~BInputDevice() {}
};

#endif  // _INPUT_H
