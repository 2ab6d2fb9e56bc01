// The plain records of font metrics: heights, escapements, edges and tuned sizes.
#ifndef _FONT_TYPES_H
#define _FONT_TYPES_H

#include <SupportDefs.h>

struct font_height {
    float ascent;
    float descent;
    float leading;
};

struct escapement_delta {
    float nonspace;
    float space;
};

struct edge_info {
    float left;
    float right;
};

struct tuned_font_info {
    float size;
    float shear;
    float rotation;
    uint32 flags;
    uint16 face;
};

#endif  // _FONT_TYPES_H
