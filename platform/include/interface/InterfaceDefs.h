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

// Modifier keys, as the modifiers of a key press or of a menu item's shortcut.
enum {
    B_SHIFT_KEY = 0x00000001,
    B_COMMAND_KEY = 0x00000002,
    B_CONTROL_KEY = 0x00000004,
    B_CAPS_LOCK = 0x00000008,
    B_SCROLL_LOCK = 0x00000010,
    B_NUM_LOCK = 0x00000020,
    B_OPTION_KEY = 0x00000040,
    B_MENU_KEY = 0x00000080,
    B_LEFT_SHIFT_KEY = 0x00000100,
    B_RIGHT_SHIFT_KEY = 0x00000200,
    B_LEFT_COMMAND_KEY = 0x00000400,
    B_RIGHT_COMMAND_KEY = 0x00000800,
    B_LEFT_CONTROL_KEY = 0x00001000,
    B_RIGHT_CONTROL_KEY = 0x00002000,
    B_LEFT_OPTION_KEY = 0x00004000,
    B_RIGHT_OPTION_KEY = 0x00008000
};

// The one-byte keys of KeyDown besides the printable characters. Macros, like the text
// view's B_BACKSPACE and B_DELETE, so that either header may come first.
#ifndef B_ENTER
#define B_ENTER 0x0a
#endif
#ifndef B_RETURN
#define B_RETURN 0x0a
#endif
#ifndef B_SPACE
#define B_SPACE 0x20
#endif
#ifndef B_TAB
#define B_TAB 0x09
#endif
#ifndef B_ESCAPE
#define B_ESCAPE 0x1b
#endif
#ifndef B_LEFT_ARROW
#define B_LEFT_ARROW 0x1c
#endif
#ifndef B_RIGHT_ARROW
#define B_RIGHT_ARROW 0x1d
#endif
#ifndef B_UP_ARROW
#define B_UP_ARROW 0x1e
#endif
#ifndef B_DOWN_ARROW
#define B_DOWN_ARROW 0x1f
#endif
#ifndef B_HOME
#define B_HOME 0x01
#endif
#ifndef B_END
#define B_END 0x04
#endif
#ifndef B_PAGE_UP
#define B_PAGE_UP 0x0b
#endif
#ifndef B_PAGE_DOWN
#define B_PAGE_DOWN 0x0c
#endif

#endif  // _INTERFACE_DEFS_H
