// The enumerations of fonts: writing direction, file format and metric mode.
#ifndef _FONT_DEFS_H
#define _FONT_DEFS_H

#include <SupportDefs.h>

// Fixed 32-bit underlying types: every 32-bit value is a valid value of the type.

enum font_direction : int32 {
    B_FONT_LEFT_TO_RIGHT = 0,
    B_FONT_RIGHT_TO_LEFT = 1
};

enum font_file_format : int32 {
    B_TRUETYPE_WINDOWS = 0,
    B_POSTSCRIPT_TYPE1_WINDOWS = 1
};

enum font_metric_mode : int32 {
    B_SCREEN_METRIC = 0,
    B_PRINTING_METRIC = 1
};

#endif  // _FONT_DEFS_H
