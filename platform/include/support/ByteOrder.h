// swap_action: the directions in which data can be byte-swapped.
#ifndef _BYTE_ORDER_H
#define _BYTE_ORDER_H

#include <SupportDefs.h>

// A fixed 32-bit underlying type: every 32-bit value is a valid value of the type.
typedef enum swap_action : int32 {
    B_SWAP_HOST_TO_LENDIAN,
    B_SWAP_HOST_TO_BENDIAN,
    B_SWAP_LENDIAN_TO_HOST,
    B_SWAP_BENDIAN_TO_HOST,
    B_SWAP_ALWAYS
} swap_action;

#endif  // _BYTE_ORDER_H
