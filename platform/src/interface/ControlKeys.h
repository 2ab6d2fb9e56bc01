// How the controls read a key press: one byte, or nothing for a longer (UTF-8) character.
#ifndef WISP_PLATFORM_CONTROL_KEYS_H
#define WISP_PLATFORM_CONTROL_KEYS_H

#include <InterfaceDefs.h>
#include <SupportDefs.h>

// The key of a one-byte key press; 0 for anything else.
inline char SingleKey(const char* bytes, int32 numBytes) {
    return bytes != NULL && numBytes == 1 ? bytes[0] : 0;
}

#endif  // WISP_PLATFORM_CONTROL_KEYS_H
