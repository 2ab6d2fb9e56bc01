// The line settings of a serial port: speed, data bits, stop bits and parity.
#ifndef _DEVICE_DEFS_H
#define _DEVICE_DEFS_H

#include <SupportDefs.h>

// Fixed 32-bit underlying types: every 32-bit value is a valid value of the type.

enum data_rate : int32 {
    B_0_BPS = 0,
    B_50_BPS,
    B_75_BPS,
    B_110_BPS,
    B_134_BPS,
    B_150_BPS,
    B_200_BPS,
    B_300_BPS,
    B_600_BPS,
    B_1200_BPS,
    B_1800_BPS,
    B_2400_BPS,
    B_4800_BPS,
    B_9600_BPS,
    B_19200_BPS,
    B_38400_BPS,
    B_57600_BPS,
    B_115200_BPS,
    B_230400_BPS,
    B_31250_BPS
};

enum data_bits : int32 {
    B_DATA_BITS_7,
    B_DATA_BITS_8
};

enum stop_bits : int32 {
    B_STOP_BITS_1,
    B_STOP_BITS_2
};

enum parity_mode : int32 {
    B_NO_PARITY,
    B_ODD_PARITY,
    B_EVEN_PARITY
};

#endif  // _DEVICE_DEFS_H
