// The enumeration formatters that name their values: one table of {value, name} per type.
// The tables hold the formatters' own texts, which are not always the platform constant of
// the value (drawing modes 5 and 8).
#include <wisp/Enums.h>

#include "enums/EnumLine.h"

namespace {

using wisp::Named;
using wisp::NamedEnum;

// Where the indentation is written a second time, after "] ".
constexpr wisp::RepeatIndentation kNever = wisp::RepeatIndentation::kNever;
// Chosen by the button_width, file_panel_mode and file_panel_button formatters. For them a value
// outside the table also gets the second indentation, before "unknown".
constexpr wisp::RepeatIndentation kBeforeEveryName = wisp::RepeatIndentation::kBeforeEveryName;
// Chosen by alignment alone: alignment 1 gives "B_ALIGN_RIGHT" directly after "] ", while
// alignment 5 gives the indentation again and then "unknown".
constexpr wisp::RepeatIndentation kBeforeUnknown = wisp::RepeatIndentation::kBeforeUnknown;

// Every name in these tables ends in "\n", because AppendEnumLine adds no line break after a name.
// An entry without it would join the next line of the dump.
constexpr Named<int32> kButtonWidthNames[] = {
    {0, "B_WIDTH_AS_USUAL\n"},
    {1, "B_WIDTH_FROM_WIDEST\n"},
    {2, "B_WIDTH_FROM_LABEL\n"},
};

// Two values are named; a 2 finds no entry and is written as "unknown".
constexpr Named<int32> kFilePanelModeNames[] = {
    {0, "B_OPEN_PANEL\n"},
    {1, "B_SAVE_PANEL\n"},
};

constexpr Named<int32> kFilePanelButtonNames[] = {
    {0, "B_CANCEL_BUTTON\n"},
    {1, "B_DEFAULT_BUTTON\n"},
};

constexpr Named<int32> kMenuBarBorderNames[] = {
    {0, "B_BORDER_FRAME\n"},
    {1, "B_BORDER_CONTENTS\n"},
    {2, "B_BORDER_EACH_ITEM\n"},
};

// The values run from 0 to 6 without a gap, but the lookup compares values and does not index, so
// the order of the entries does not matter.
constexpr Named<int32> kWindowFeelNames[] = {
    {0, "B_NORMAL_WINDOW_FEEL\n"},
    {1, "B_MODAL_APP_WINDOW_FEEL\n"},
    {2, "B_MODAL_SUBSET_WINDOW_FEEL\n"},
    {3, "B_MODAL_ALL_WINDOW_FEEL\n"},
    {4, "B_FLOATING_APP_WINDOW_FEEL\n"},
    {5, "B_FLOATING_SUBSET_WINDOW_FEEL\n"},
    {6, "B_FLOATING_ALL_WINDOW_FEEL\n"},
};

// The values have gaps, so a position in the table says nothing about the value: 7 is the third
// entry, and 2 is "unknown".
constexpr Named<int32> kWindowLookNames[] = {
    {1, "B_TITLED_WINDOW_LOOK\n"},
    {3, "B_MODAL_WINDOW_LOOK\n"},
    {7, "B_FLOATING_WINDOW_LOOK\n"},
    {11, "B_DOCUMENT_WINDOW_LOOK\n"},
    {19, "B_NO_BORDER_WINDOW_LOOK\n"},
    {20, "B_BORDERED_WINDOW_LOOK\n"},
};

// Titled, modal, document and bordered have the same numbers as in the look table, but floating is
// 21 here and 7 there. The two tables cannot stand in for each other.
constexpr Named<int32> kWindowTypeNames[] = {
    {0, "B_UNTYPED_WINDOW\n"},
    {1, "B_TITLED_WINDOW\n"},
    {3, "B_MODAL_WINDOW\n"},
    {11, "B_DOCUMENT_WINDOW\n"},
    {20, "B_BORDERED_WINDOW\n"},
    {21, "B_FLOATING_WINDOW\n"},
};

// Round, butt and square have the same numbers here as in the cap table below.
constexpr Named<int32> kJoinModeNames[] = {
    {0, "B_ROUND_JOIN\n"},
    {1, "B_MITER_JOIN\n"},
    {2, "B_BEVEL_JOIN\n"},
    {3, "B_BUTT_JOIN\n"},
    {4, "B_SQUARE_JOIN\n"},
};

// 1 and 2 are joins only.
constexpr Named<int32> kCapModeNames[] = {
    {0, "B_ROUND_CAP\n"},
    {3, "B_BUTT_CAP\n"},
    {4, "B_SQUARE_CAP\n"},
};

// As the formatter has always written them: 4 (the platform's B_OP_ADD) has no name, 5 is
// spelled SUBTRACE, and 8 (the platform's B_OP_MAX) is written B_OP_ADD. Viewers and logs
// match these texts.
constexpr Named<int32> kDrawingModeNames[] = {
    {0, "B_OP_COPY\n"},
    {1, "B_OP_OVER\n"},
    {2, "B_OP_ERASE\n"},
    {3, "B_OP_INVERT\n"},
    {5, "B_OP_SUBTRACE\n"},
    {6, "B_OP_BLEND\n"},
    {7, "B_OP_MIN\n"},
    {8, "B_OP_ADD\n"},
    {9, "B_OP_SELECT\n"},
    {10, "B_OP_ALPHA\n"},
};

// Zero is a real entry, so a state of 0 is written as "B_UNDO_UNAVAILABLE" and not as "unknown".
constexpr Named<int32> kUndoStateNames[] = {
    {0, "B_UNDO_UNAVAILABLE\n"},
    {1, "B_UNDO_TYPING\n"},
    {2, "B_UNDO_CUT\n"},
    {3, "B_UNDO_PASTE\n"},
    {4, "B_UNDO_CLEAR\n"},
    {5, "B_UNDO_DROP\n"},
};

// Right is 1 and center is 2, so the numbers do not follow the positions from left to right.
constexpr Named<int32> kAlignmentNames[] = {
    {0, "B_ALIGN_LEFT\n"},
    {1, "B_ALIGN_RIGHT\n"},
    {2, "B_ALIGN_CENTER\n"},
};

// Remote comes before local: 1 is the remote source and 2 the local one.
constexpr Named<int32> kMessageSourceNames[] = {
    {0, "B_ANY_SOURCE\n"},
    {1, "B_REMOTE_SOURCE\n"},
    {2, "B_LOCAL_SOURCE\n"},
};

constexpr Named<int32> kMessageDeliveryNames[] = {
    {0, "B_ANY_DELIVERY\n"},
    {1, "B_DROPPED_DELIVERY\n"},
    {2, "B_PROGRAMMED_DELIVERY\n"},
};

// The platform gives the top and left marks one value, and the bottom and right marks another.
constexpr Named<int32> kHashMarkLocationNames[] = {
    {0, "B_HASH_MARKS_NONE\n"},
    {1, "B_HASH_MARKS_TOP or B_HASH_MARKS_LEFT\n"},
    {2, "B_HASH_MARKS_BOTTOM or B_HASH_MARKS_RIGHT\n"},
    {3, "B_HASH_MARKS_BOTH\n"},
};

// The value is the first number of the layout's name, and the two numbers multiply to 256: 8
// stands for 8x32. Zero is therefore not a layout and is written as "unknown".
constexpr Named<int32> kColorControlLayoutNames[] = {
    {4, "B_CELLS_4x64\n"},
    {8, "B_CELLS_8x32\n"},
    {16, "B_CELLS_16x16\n"},
    {32, "B_CELLS_32x8\n"},
    {64, "B_CELLS_64x4\n"},
};

// Zero means a plain border, and the absence of a border is 2, so a zeroed value is not written as
// "B_NO_BORDER".
constexpr Named<int32> kBorderStyleNames[] = {
    {0, "B_PLAIN_BORDER\n"},
    {1, "B_FANCY_BORDER\n"},
    {2, "B_NO_BORDER\n"},
};

// The values show a pattern: 0x1000 marks the BIG variants and 0x2000 those with alpha, so B_RGB32
// is 0x0008, B_RGB32_BIG 0x1008, B_RGBA32 0x2008 and B_RGBA32_BIG 0x3008. The lookup does not take
// the value apart, though. It needs an exact match, so 0x1004 is "unknown" even though 0x0004 is
// B_CMAP8, and a new variant needs an entry of its own.
constexpr Named<int32> kColorSpaceNames[] = {
    {0x0000, "B_NO_COLOR_SPACE\n"},
    {0x0001, "B_GRAY1\n"},
    {0x0002, "B_GRAY8\n"},
    {0x0003, "B_RGB24\n"},
    {0x0004, "B_CMAP8\n"},
    {0x0005, "B_RGB16\n"},
    {0x0008, "B_RGB32\n"},
    {0x0010, "B_RGB15\n"},

    {0x1003, "B_RGB24_BIG\n"},
    {0x1005, "B_RGB16_BIG\n"},
    {0x1008, "B_RGB32_BIG\n"},
    {0x1010, "B_RGB15_BIG\n"},
    {0x2008, "B_RGBA32\n"},
    {0x2010, "B_RGBA15\n"},
    {0x3008, "B_RGBA32_BIG\n"},
    {0x3010, "B_RGBA15_BIG\n"},

    {0x4000, "B_YCbCr422\n"},
    {0x4001, "B_YCbCr411\n"},
    {0x4003, "B_YCbCr444\n"},
    {0x4004, "B_YCbCr420\n"},
    {0x4020, "B_YUV422\n"},
    {0x4021, "B_YUV411\n"},
    {0x4023, "B_YUV444\n"},
    {0x4024, "B_YUV420\n"},
    {0x402C, "B_YUV9\n"},
    {0x402D, "B_YUV12\n"},

    {0x4030, "B_UVL24\n"},
    {0x4031, "B_UVL32\n"},
    {0x4032, "B_LAB24\n"},
    {0x4033, "B_LAB32\n"},
    {0x4040, "B_HSI24\n"},
    {0x4041, "B_HSI32\n"},
    {0x4042, "B_HSV24\n"},
    {0x4043, "B_HSV32\n"},
    {0x4044, "B_HLS24\n"},
    {0x4045, "B_HLS32\n"},

    {0x6031, "B_UVLA32\n"},
    {0x6033, "B_LABA32\n"},
    {0x6041, "B_HSIA32\n"},
    {0x6043, "B_HSVA32\n"},
    {0x6045, "B_HLSA32\n"},
    {0xC001, "B_CMY24\n"},
    {0xC002, "B_CMY32\n"},
    {0xC003, "B_CMYK32\n"},
    {0xE002, "B_CMYA32\n"},
};

// Horizontal is 0, so a zeroed orientation is written as horizontal.
constexpr Named<int32> kOrientationNames[] = {
    {0, "B_HORIZONTAL\n"},
    {1, "B_VERTICAL\n"},
};

constexpr Named<int32> kThumbStyleNames[] = {
    {0, "B_BLOCK_THUMB\n"},
    {1, "B_TRIANGLE_THUMB\n"},
};

// These name the file format of a font; the writing direction has a table of its own below.
constexpr Named<int32> kFontFileFormatNames[] = {
    {0, "B_TRUETYPE_WINDOWS\n"},
    {1, "B_POSTSCRIPT_TYPE1_WINDOWS\n"},
};

constexpr Named<int32> kFontDirectionNames[] = {
    {0, "B_FONT_LEFT_TO_RIGHT\n"},
    {1, "B_FONT_RIGHT_TO_LEFT\n"},
};

}  // namespace

// Inspect_Enum_<Name>(out, value, indent, prefix) over its table; the value is read as the
// 32-bit integer it is, whatever the signedness of the type.
#define DEFINE_NAMED_ENUM_INSPECTOR(Type, table, repeat)                                  \
    void Inspect_Enum_##Type(BString& out, Type value, long indent, const char* prefix) { \
        static constexpr wisp::EnumFormat kFormat = NamedEnum(#Type, table, repeat);       \
        wisp::AppendEnumLine(out, kFormat, static_cast<int32>(value), indent, prefix);    \
    }

// The type's name serves twice: button_width becomes the suffix of Inspect_Enum_button_width and,
// as a string, the type name in the header. It must therefore be spelled exactly as the platform's
// type. The format is a compile-time constant whose count is deduced from the table, so adding a
// value means editing the table alone. A table paired with the wrong type would still compile,
// because the tables share one element type.
DEFINE_NAMED_ENUM_INSPECTOR(button_width, kButtonWidthNames, kBeforeEveryName)
DEFINE_NAMED_ENUM_INSPECTOR(file_panel_mode, kFilePanelModeNames, kBeforeEveryName)
DEFINE_NAMED_ENUM_INSPECTOR(file_panel_button, kFilePanelButtonNames, kBeforeEveryName)
DEFINE_NAMED_ENUM_INSPECTOR(menu_bar_border, kMenuBarBorderNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(window_feel, kWindowFeelNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(window_look, kWindowLookNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(window_type, kWindowTypeNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(join_mode, kJoinModeNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(cap_mode, kCapModeNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(drawing_mode, kDrawingModeNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(undo_state, kUndoStateNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(alignment, kAlignmentNames, kBeforeUnknown)
DEFINE_NAMED_ENUM_INSPECTOR(message_source, kMessageSourceNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(message_delivery, kMessageDeliveryNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(hash_mark_location, kHashMarkLocationNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(color_control_layout, kColorControlLayoutNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(border_style, kBorderStyleNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(color_space, kColorSpaceNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(orientation, kOrientationNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(thumb_style, kThumbStyleNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(font_file_format, kFontFileFormatNames, kNever)
DEFINE_NAMED_ENUM_INSPECTOR(font_direction, kFontDirectionNames, kNever)
