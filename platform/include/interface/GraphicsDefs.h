// Plain graphics types: colours, patterns, screens, colour maps, overlays and clipping.
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H

#include <GraphicsEnums.h>
#include <SupportDefs.h>

// Plain records without constructors or default values, so a local one holds indeterminate fields
// until the caller sets them.
struct rgb_color {
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;
};

struct pattern {
    uint8 data[8];
};

struct screen_id {
    int32 id;
};

struct color_map {
    int32 id;
    rgb_color color_list[256];
    uint8 inversion_map[256];
    // Looked up by a 15-bit colour, five bits each of red, green and blue (32 * 32 * 32 = 32768
    // entries); each entry is an index into color_list.
    uint8 index_map[32768];
};

struct overlay_rect_limits {
    uint16 horizontal_alignment;
    uint16 vertical_alignment;
    uint16 width_alignment;
    uint16 height_alignment;
    uint16 min_width;
    uint16 max_width;
    uint16 min_height;
    uint16 max_height;
    uint32 reserved[8];
};

struct overlay_restrictions {
    overlay_rect_limits source;
    overlay_rect_limits destination;
    float min_width_scale;
    float max_width_scale;
    float min_height_scale;
    float max_height_scale;
    uint32 reserved[8];
};

// A rectangle in whole pixels, edges included.
struct clipping_rect {
    // With both edges included, the width is right - left + 1: left 0 and right 9 cover 10 pixels.
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

#endif  // _GRAPHICS_DEFS_H
