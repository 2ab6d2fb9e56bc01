// icon_size: the two sizes of a file type's or a file's icon, in pixels per side.
#ifndef _ICON_SIZE_H
#define _ICON_SIZE_H

#include <SupportDefs.h>

// A fixed 32-bit underlying type: every 32-bit value is a valid value of the type.
enum icon_size : int32 {
    B_LARGE_ICON = 32,
    B_MINI_ICON = 16
};

#endif  // _ICON_SIZE_H
