// The graphics card's records: display timings and their limits, display modes and the
// card's identity.
#ifndef _ACCELERANT_H
#define _ACCELERANT_H

#include <SupportDefs.h>

// display_timing::flags.
enum {
    B_BLANK_PEDESTAL = 1u << 27,
    B_TIMING_INTERLACED = 1u << 28,
    B_POSITIVE_HSYNC = 1u << 29,
    B_POSITIVE_VSYNC = 1u << 30,
    B_SYNC_ON_GREEN = 1u << 31
};

// display_mode::flags.
enum {
    B_SCROLL = 1 << 0,
    B_8_BIT_DAC = 1 << 1,
    B_HARDWARE_CURSOR = 1 << 2,
    B_PARALLEL_ACCESS = 1 << 3,
    B_DPMS = 1 << 4,
    B_IO_FB_NA = 1 << 5
};

// Display power states (DPMS): one bit each, so that a set of them says what a card can do.
enum {
    B_DPMS_ON = 1 << 0,
    B_DPMS_STAND_BY = 1 << 1,
    B_DPMS_SUSPEND = 1 << 2,
    B_DPMS_OFF = 1 << 3
};

struct display_timing_constraints {
    uint16 h_res;
    uint16 h_sync_min;
    uint16 h_sync_max;
    uint16 h_blank_min;
    uint16 h_blank_max;
    uint16 v_res;
    uint16 v_sync_min;
    uint16 v_sync_max;
    uint16 v_blank_min;
    uint16 v_blank_max;
};

struct display_timing {
    uint32 pixel_clock;  // kHz
    uint16 h_display;
    uint16 h_sync_start;
    uint16 h_sync_end;
    uint16 h_total;
    uint16 v_display;
    uint16 v_sync_start;
    uint16 v_sync_end;
    uint16 v_total;
    uint32 flags;
};

struct display_mode {
    display_timing timing;
    uint32 space;  // a color_space
    uint16 virtual_width;
    uint16 virtual_height;
    uint16 h_display_start;
    uint16 v_display_start;
    uint32 flags;
};

struct accelerant_device_info {
    uint32 version;
    char name[32];
    char chipset[32];
    char serial_no[32];
    uint32 memory;
    uint32 dac_speed;
};

#endif  // _ACCELERANT_H
