// BSerialPort: a device kit class the library names in its traces; it has no state yet.
#ifndef _SERIALPORT_H
#define _SERIALPORT_H

#include <DeviceDefs.h>

class BSerialPort {
public:
    BSerialPort() {}
    virtual ~BSerialPort() {}
};

#endif  // _SERIALPORT_H
