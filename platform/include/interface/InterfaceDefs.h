// Plain input and scroll bar settings of the interface kit: keyboard, mouse and scroll bars.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <InterfaceEnums.h>
#include <SupportDefs.h>

#define B_MAX_MOUSE_BUTTONS 16

struct scroll_bar_info {
    bool proportional;
    bool double_arrows;
    int32 knob;
    int32 min_knob_size;
};

struct key_info {
    uint32 modifiers;
    uint8 key_states[16];
};

struct mouse_map {
    uint32 button[B_MAX_MOUSE_BUTTONS];
};

struct key_map {
    uint32 version;
    uint32 caps_key;
    uint32 scroll_key;
    uint32 num_key;
    uint32 left_shift_key;
    uint32 right_shift_key;
    uint32 left_command_key;
    uint32 right_command_key;
    uint32 left_control_key;
    uint32 right_control_key;
    uint32 left_option_key;
    uint32 right_option_key;
    uint32 menu_key;
    uint32 lock_settings;
    int32 control_map[128];
    int32 option_caps_shift_map[128];
    int32 option_caps_map[128];
    int32 option_shift_map[128];
    int32 option_map[128];
    int32 caps_shift_map[128];
    int32 caps_map[128];
    int32 shift_map[128];
    int32 normal_map[128];
    int32 acute_dead_key[32];
    int32 grave_dead_key[32];
    int32 circumflex_dead_key[32];
    int32 dieresis_dead_key[32];
    int32 tilde_dead_key[32];
    uint32 acute_tables;
    uint32 grave_tables;
    uint32 circumflex_tables;
    uint32 dieresis_tables;
    uint32 tilde_tables;
};

#endif  // _INTERFACE_DEFS_H
