// image_type: the kind of an image loaded into a team.
#ifndef _IMAGE_TYPES_H
#define _IMAGE_TYPES_H

#include <SupportDefs.h>

// A fixed 32-bit underlying type: every 32-bit value is a valid value of the type.
enum image_type : int32 {
    B_APP_IMAGE = 1,
    B_LIBRARY_IMAGE,
    B_ADD_ON_IMAGE,
    B_SYSTEM_IMAGE
};

#endif  // _IMAGE_TYPES_H
