// The enumerations of the interface kit's windows, views, controls, menus, lists and tabs,
// and of its input devices and input methods.
#ifndef _INTERFACE_ENUMS_H
#define _INTERFACE_ENUMS_H

#include <SupportDefs.h>

// Every enumeration of the platform layer has a fixed 32-bit underlying type: any 32-bit
// value that a caller stores in one, named or not, is then a valid value of the type.

enum orientation : int32 {
    B_HORIZONTAL,
    B_VERTICAL
};

enum border_style : int32 {
    B_PLAIN_BORDER,
    B_FANCY_BORDER,
    B_NO_BORDER
};

enum alignment : int32 {
    B_ALIGN_LEFT,
    B_ALIGN_RIGHT,
    B_ALIGN_CENTER
};

enum button_width : int32 {
    B_WIDTH_AS_USUAL,
    B_WIDTH_FROM_WIDEST,
    B_WIDTH_FROM_LABEL
};

// Windows.
enum window_type : int32 {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21
};

enum window_look : int32 {
    B_BORDERED_WINDOW_LOOK = 20,
    B_NO_BORDER_WINDOW_LOOK = 19,
    B_TITLED_WINDOW_LOOK = 1,
    B_DOCUMENT_WINDOW_LOOK = 11,
    B_MODAL_WINDOW_LOOK = 3,
    B_FLOATING_WINDOW_LOOK = 7
};

enum window_feel : int32 {
    B_NORMAL_WINDOW_FEEL = 0,
    B_MODAL_APP_WINDOW_FEEL = 1,
    B_MODAL_SUBSET_WINDOW_FEEL = 2,
    B_MODAL_ALL_WINDOW_FEEL = 3,
    B_FLOATING_APP_WINDOW_FEEL = 4,
    B_FLOATING_SUBSET_WINDOW_FEEL = 5,
    B_FLOATING_ALL_WINDOW_FEEL = 6
};

enum window_alignment : int32 {
    B_BYTE_ALIGNMENT = 0,
    B_PIXEL_ALIGNMENT = 1
};

// Text views.
enum undo_state : int32 {
    B_UNDO_UNAVAILABLE,
    B_UNDO_TYPING,
    B_UNDO_CUT,
    B_UNDO_PASTE,
    B_UNDO_CLEAR,
    B_UNDO_DROP
};

// Sliders and colour controls.
enum thumb_style : int32 {
    B_BLOCK_THUMB,
    B_TRIANGLE_THUMB
};

enum hash_mark_location : int32 {
    B_HASH_MARKS_NONE = 0,
    B_HASH_MARKS_TOP = 1,
    B_HASH_MARKS_LEFT = 1,
    B_HASH_MARKS_BOTTOM = 2,
    B_HASH_MARKS_RIGHT = 2,
    B_HASH_MARKS_BOTH = 3
};

enum color_control_layout : int32 {
    B_CELLS_4x64 = 4,
    B_CELLS_8x32 = 8,
    B_CELLS_16x16 = 16,
    B_CELLS_32x8 = 32,
    B_CELLS_64x4 = 64
};

// Menus, lists and tabs.
enum menu_bar_border : int32 {
    B_BORDER_FRAME,
    B_BORDER_CONTENTS,
    B_BORDER_EACH_ITEM
};

enum menu_layout : int32 {
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN,
    B_ITEMS_IN_MATRIX
};

enum list_view_type : int32 {
    B_SINGLE_SELECTION_LIST,
    B_MULTIPLE_SELECTION_LIST
};

enum tab_position : int32 {
    B_TAB_FIRST = 999,
    B_TAB_FRONT,
    B_TAB_ANY
};

// Input devices and input methods.
enum input_device_type : int32 {
    B_POINTING_DEVICE = 0,
    B_KEYBOARD_DEVICE = 1,
    B_UNDEFINED_DEVICE = 2
};

enum input_device_notification : int32 {
    B_INPUT_DEVICE_ADDED = 0x0001,
    B_INPUT_DEVICE_STARTED = 0x0002,
    B_INPUT_DEVICE_STOPPED = 0x0004,
    B_INPUT_DEVICE_REMOVED = 0x0008
};

enum input_method_op : int32 {
    B_INPUT_METHOD_STARTED = 0,
    B_INPUT_METHOD_STOPPED = 1,
    B_INPUT_METHOD_CHANGED = 2,
    B_INPUT_METHOD_LOCATION_REQUEST = 3
};

#endif  // _INTERFACE_ENUMS_H
