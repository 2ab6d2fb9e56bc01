// The enumerations of the game kit: sound attributes and the states that a direct window's
// frame buffer and its driver report.
#ifndef _GAME_KIT_ENUMS_H
#define _GAME_KIT_ENUMS_H

#include <SupportDefs.h>

// Fixed 32-bit underlying types: every 32-bit value is a valid value of the type.

enum gs_attributes : int32 {
    B_NO_ATTRIBUTE = 0,
    B_LOOPING,
    B_GAIN,
    B_PAN,
    B_SAMPLING_RATE,
    B_GS_FIRST_PRIVATE_ATTRIBUTE = 90000,
    B_GS_FIRST_USER_ATTRIBUTE = 100000
};

// The low four bits are the mode; the others are flags.
enum direct_buffer_state : uint32 {
    B_DIRECT_MODE_MASK = 15,
    B_DIRECT_START = 0,
    B_DIRECT_STOP = 1,
    B_DIRECT_MODIFY = 2,
    B_CLIPPING_MODIFIED = 16,
    B_BUFFER_RESIZED = 32,
    B_BUFFER_MOVED = 64,
    B_BUFFER_RESET = 128
};

enum direct_driver_state : uint32 {
    B_DRIVER_CHANGED = 0x0001,
    B_MODE_CHANGED = 0x0002
};

#endif  // _GAME_KIT_ENUMS_H
