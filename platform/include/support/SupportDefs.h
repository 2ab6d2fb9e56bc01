// Basic integer types, status codes and helpers of the support kit.
#ifndef _SUPPORT_DEFS_H
#define _SUPPORT_DEFS_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <Errors.h>

// Gives the kits short names for fixed-width integers and builds the status, time and code types
// on them, so that status_t is signed and can carry negative values while type_code is unsigned.
typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef volatile int32 vint32;
typedef volatile int64 vint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

typedef unsigned char uchar;
typedef unsigned short unichar;

#ifndef B_EMPTY_STRING
#define B_EMPTY_STRING ""
#endif

#endif  // _SUPPORT_DEFS_H
