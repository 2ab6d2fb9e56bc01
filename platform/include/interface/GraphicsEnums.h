// The enumerations of the graphics definitions: colour spaces, drawing modes, line joins and
// caps, alpha blending, and the layout and orientation of bitmap buffers.
#ifndef _GRAPHICS_ENUMS_H
#define _GRAPHICS_ENUMS_H

#include <SupportDefs.h>

// Every enumeration of the platform layer has a fixed 32-bit underlying type: any 32-bit
// value that a caller stores in one, named or not, is then a valid value of the type.

enum color_space : int32 {
    B_NO_COLOR_SPACE = 0x0000,

    // Linear colour spaces, little-endian unless their name ends in _BIG.
    B_RGB32 = 0x0008,
    B_RGBA32 = 0x2008,
    B_RGB24 = 0x0003,
    B_RGB16 = 0x0005,
    B_RGB15 = 0x0010,
    B_RGBA15 = 0x2010,
    B_CMAP8 = 0x0004,
    B_GRAY8 = 0x0002,
    B_GRAY1 = 0x0001,

    B_RGB32_BIG = 0x1008,
    B_RGBA32_BIG = 0x3008,
    B_RGB24_BIG = 0x1003,
    B_RGB16_BIG = 0x1005,
    B_RGB15_BIG = 0x1010,
    B_RGBA15_BIG = 0x3010,

    B_RGB32_LITTLE = B_RGB32,
    B_RGBA32_LITTLE = B_RGBA32,
    B_RGB24_LITTLE = B_RGB24,
    B_RGB16_LITTLE = B_RGB16,
    B_RGB15_LITTLE = B_RGB15,
    B_RGBA15_LITTLE = B_RGBA15,

    // Non-linear colour spaces.
    B_YCbCr422 = 0x4000,
    B_YCbCr411 = 0x4001,
    B_YCbCr444 = 0x4003,
    B_YCbCr420 = 0x4004,

    B_YUV422 = 0x4020,
    B_YUV411 = 0x4021,
    B_YUV444 = 0x4023,
    B_YUV420 = 0x4024,
    B_YUV9 = 0x402C,
    B_YUV12 = 0x402D,

    B_UVL24 = 0x4030,
    B_UVL32 = 0x4031,
    B_UVLA32 = 0x6031,

    B_LAB24 = 0x4032,
    B_LAB32 = 0x4033,
    B_LABA32 = 0x6033,

    B_HSI24 = 0x4040,
    B_HSI32 = 0x4041,
    B_HSIA32 = 0x6041,

    B_HSV24 = 0x4042,
    B_HSV32 = 0x4043,
    B_HSVA32 = 0x6043,

    B_HLS24 = 0x4044,
    B_HLS32 = 0x4045,
    B_HLSA32 = 0x6045,

    B_CMY24 = 0xC001,
    B_CMY32 = 0xC002,
    B_CMYA32 = 0xE002,
    B_CMYK32 = 0xC003
};

enum drawing_mode : int32 {
    B_OP_COPY,
    B_OP_OVER,
    B_OP_ERASE,
    B_OP_INVERT,
    B_OP_ADD,
    B_OP_SUBTRACT,
    B_OP_BLEND,
    B_OP_MIN,
    B_OP_MAX,
    B_OP_SELECT,
    B_OP_ALPHA
};

enum source_alpha : int32 {
    B_PIXEL_ALPHA = 0,
    B_CONSTANT_ALPHA
};

enum alpha_function : int32 {
    B_ALPHA_OVERLAY = 0,
    B_ALPHA_COMPOSITE
};

enum join_mode : int32 {
    B_ROUND_JOIN = 0,
    B_MITER_JOIN,
    B_BEVEL_JOIN,
    B_BUTT_JOIN,
    B_SQUARE_JOIN
};

// The caps share the values of the joins of the same name.
enum cap_mode : int32 {
    B_ROUND_CAP = B_ROUND_JOIN,
    B_BUTT_CAP = B_BUTT_JOIN,
    B_SQUARE_CAP = B_SQUARE_JOIN
};

enum buffer_orientation : int32 {
    B_BUFFER_TOP_TO_BOTTOM,
    B_BUFFER_BOTTOM_TO_TOP
};

enum buffer_layout : int32 {
    B_BUFFER_NONINTERLEAVED = 1
};

#endif  // _GRAPHICS_ENUMS_H
