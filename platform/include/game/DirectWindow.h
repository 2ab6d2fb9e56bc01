// BDirectWindow and the frame buffer description it receives.
#ifndef _DIRECT_WINDOW_H
#define _DIRECT_WINDOW_H

#include <GameKitEnums.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

// Lays out a frame buffer's state, memory, pixel format and clipping as plain data, with the clip
// rectangles last.
struct direct_buffer_info {
    uint32 buffer_state;
    uint32 driver_state;
    void* bits;
    void* pci_bits;
    int32 bytes_per_row;
    uint32 bits_per_pixel;
    uint32 pixel_format;
    uint32 layout;
    uint32 orientation;
    uint32 _reserved[9];
    uint32 _dd_type_;
    uint32 _dd_token_;
    uint32 clip_list_count;
    clipping_rect window_bounds;
    clipping_rect clip_bounds;
    // sizeof counts one rectangle only, so a record with a clip_list_count of 3 needs room for two
    // more behind it.
    clipping_rect clip_list[1];
};

class BDirectWindow {
public:
    BDirectWindow() {}
    virtual ~BDirectWindow() {}
};

#endif  // _DIRECT_WINDOW_H
