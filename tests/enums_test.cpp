// The enumeration formatters: every named value of every formatter with names, the values
// without a name, the second indentation of the four formatters that repeat it, and the
// object traces of enumerations through a real port.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::Str;

// Every formatter, called through one signature: the value is given as the 32-bit integer
// that the enumeration holds.
using Inspector = void (*)(BString& out, int32 value, long indent, const char* prefix);

// Turns a formatter for one enumeration into a function with the common Inspector signature. The
// formatter is a template argument, not a runtime one, so each gets its own plain function whose
// address can stand in a table.
template <typename Type, void (*Inspect)(BString&, Type, long, const char*)>
void CallWithValue(BString& out, int32 value, long indent, const char* prefix) {
    Inspect(out, static_cast<Type>(value), indent, prefix);
}

// One row of the formatter tables, which lets a single loop run the same check over many
// enumerations.
struct Formatter {
    const char* typeName;  // the word of its header
    Inspector inspect;
    // Speaks of "unknown" only. Whether a formatter also repeats the indentation before its names
    // is not recorded here; the tests for button_width, the file panel enumerations and alignment
    // pin that down one by one.
    bool repeatsIndentationBeforeUnknown;
};

// `Name` supplies both the header word and the end of the function's name, while `Type` is the C++
// type. They are separate because they can differ: the type cpu_types is formatted by
// Inspect_Enum_cpu_type and appears as "cpu_type" in the header.
#define FORMATTER(Type, Name, repeats) \
    Formatter { #Name, &CallWithValue<Type, &Inspect_Enum_##Name>, repeats }

// Written out here rather than taken from the library's list, so that a formatter missing
// from the library fails to compile. The third column: the indentation is written again
// before "unknown".
const Formatter kNamedFormatters[] = {
    FORMATTER(button_width, button_width, true),
    FORMATTER(file_panel_mode, file_panel_mode, true),
    FORMATTER(file_panel_button, file_panel_button, true),
    FORMATTER(menu_bar_border, menu_bar_border, false),
    FORMATTER(window_feel, window_feel, false),
    FORMATTER(window_look, window_look, false),
    FORMATTER(window_type, window_type, false),
    FORMATTER(join_mode, join_mode, false),
    FORMATTER(cap_mode, cap_mode, false),
    FORMATTER(drawing_mode, drawing_mode, false),
    FORMATTER(undo_state, undo_state, false),
    FORMATTER(alignment, alignment, true),
    FORMATTER(message_source, message_source, false),
    FORMATTER(message_delivery, message_delivery, false),
    FORMATTER(hash_mark_location, hash_mark_location, false),
    FORMATTER(color_control_layout, color_control_layout, false),
    FORMATTER(border_style, border_style, false),
    FORMATTER(color_space, color_space, false),
    FORMATTER(orientation, orientation, false),
    FORMATTER(thumb_style, thumb_style, false),
    FORMATTER(font_file_format, font_file_format, false),
    FORMATTER(font_direction, font_direction, false),
};

// Formatters that answer "unknown" even for values the platform defines. They are kept apart
// because the tests on named values need rows in kNamedValues, and these have none. A formatter
// that gains names has to move to the table above and get its rows there, or the test that expects
// "unknown" from this list fails.
const Formatter kUnnamedFormatters[] = {
    FORMATTER(B_TRANSLATION_ERROR, B_TRANSLATION_ERROR, false),
    FORMATTER(window_alignment, window_alignment, false),
    FORMATTER(timecode_type, timecode_type, false),
    FORMATTER(tab_position, tab_position, false),
    FORMATTER(reverb_mode, reverb_mode, false),
    FORMATTER(interpolation_mode, interpolation_mode, false),
    FORMATTER(node_flavor, node_flavor, false),
    FORMATTER(parity_mode, parity_mode, false),
    FORMATTER(stop_bits, stop_bits, false),
    FORMATTER(data_bits, data_bits, false),
    FORMATTER(data_rate, data_rate, false),
    FORMATTER(query_op, query_op, false),
    FORMATTER(value_kind, value_kind, false),
    FORMATTER(cpu_types, cpu_type, false),
    FORMATTER(thread_state, thread_state, false),
    FORMATTER(icon_size, icon_size, false),
    FORMATTER(midi_axe, midi_axe, false),
    FORMATTER(synth_mode, synth_mode, false),
    FORMATTER(filter_result, filter_result, false),
    FORMATTER(menu_layout, menu_layout, false),
    FORMATTER(mpeg_id, mpeg_id, false),
    FORMATTER(media_file_accept_format_flags, media_file_accept_format_flags, false),
    FORMATTER(media_seek_type, media_seek_type, false),
    FORMATTER(media_format_family, media_format_family, false),
    FORMATTER(media_format_flags, media_format_flags, false),
    FORMATTER(media_display_flags, media_display_flags, false),
    FORMATTER(media_multi_matrix, media_multi_matrix, false),
    FORMATTER(media_multi_channels, media_multi_channels, false),
    FORMATTER(media_frame_flags, media_frame_flags, false),
    FORMATTER(media_realtime_flags, media_realtime_flags, false),
    FORMATTER(media_producer_status, media_producer_status, false),
    FORMATTER(media_flags, media_flags, false),
    FORMATTER(video_orientation, video_orientation, false),
    FORMATTER(node_kind, node_kind, false),
    FORMATTER(media_type, media_type, false),
    FORMATTER(list_view_type, list_view_type, false),
    FORMATTER(input_device_notification, input_device_notification, false),
    FORMATTER(input_device_type, input_device_type, false),
    FORMATTER(input_method_op, input_method_op, false),
    FORMATTER(image_type, image_type, false),
    FORMATTER(alpha_function, alpha_function, false),
    FORMATTER(source_alpha, source_alpha, false),
    FORMATTER(buffer_layout, buffer_layout, false),
    FORMATTER(buffer_orientation, buffer_orientation, false),
    FORMATTER(gs_attributes, gs_attributes, false),
    FORMATTER(font_metric_mode, font_metric_mode, false),
    FORMATTER(directory_which, directory_which, false),
    FORMATTER(mail_flags, mail_flags, false),
    FORMATTER(direct_driver_state, direct_driver_state, false),
    FORMATTER(direct_buffer_state, direct_buffer_state, false),
    FORMATTER(media_parameter_flags, media_parameter_flags, false),
    FORMATTER(version_kind, version_kind, false),
    FORMATTER(info_location, info_location, false),
    FORMATTER(swap_action, swap_action, false),
};

// Joins copies of both tables, the named formatters first, for a check that holds whether or not a
// formatter has names.
std::vector<Formatter> AllFormatters() {
    std::vector<Formatter> all(std::begin(kNamedFormatters), std::end(kNamedFormatters));
    all.insert(all.end(), std::begin(kUnnamedFormatters), std::end(kUnnamedFormatters));
    return all;
}

// Starts from an empty string on each call, so the result is exactly what one formatter wrote.
// Tests that look at how several outputs follow one another call the formatters directly on a
// shared BString instead.
std::string Format(Inspector inspect, int32 value, long indent, const char* prefix) {
    BString out;
    inspect(out, value, indent, prefix);
    return Str(out);
}

// The hex field as the header shows a 32-bit value.
std::string Hex(int32 value) {
    // Ten characters and the terminating zero are needed, so 16 bytes leave room to spare.
    char text[16];
    // The width of 10 includes the "0x", which leaves eight digits: 19 gives 0x00000013 and -1
    // gives 0xffffffff. For zero, printf's # flag adds no "0x", so the field is ten zeros, and the
    // expected texts below show it that way.
    snprintf(text, sizeof(text), "%#010x", static_cast<unsigned int>(value));
    return text;
}

// Finds the row by comparing the text of the header word, so each `typeName` in kNamedValues must
// be spelled exactly as in kNamedFormatters.
const Formatter& NamedFormatter(const std::string& typeName) {
    for (const Formatter& formatter : kNamedFormatters) {
        if (typeName == formatter.typeName) return formatter;
    }
    ADD_FAILURE() << "no formatter " << typeName;
    // The test has already been marked as failed, but the function must still return a reference
    // to something that exists. The first row serves, and the comparison that follows may then
    // report a second failure.
    return kNamedFormatters[0];
}

// Ties a number to the name its formatter writes. The numbers are written out instead of using the
// platform's constants, so the table describes the formatters by themselves;
// PlatformConstantsAreNamedByTheirFormatters makes the link to the constants for a selection.
struct NamedValue {
    const char* typeName;
    int32 value;
    const char* name;
};

// Every value that a formatter names, with the name it writes.
const NamedValue kNamedValues[] = {
    {"button_width", 0, "B_WIDTH_AS_USUAL"},
    {"button_width", 1, "B_WIDTH_FROM_WIDEST"},
    {"button_width", 2, "B_WIDTH_FROM_LABEL"},
    {"file_panel_mode", 0, "B_OPEN_PANEL"},
    {"file_panel_mode", 1, "B_SAVE_PANEL"},
    {"file_panel_button", 0, "B_CANCEL_BUTTON"},
    {"file_panel_button", 1, "B_DEFAULT_BUTTON"},
    {"menu_bar_border", 0, "B_BORDER_FRAME"},
    {"menu_bar_border", 1, "B_BORDER_CONTENTS"},
    {"menu_bar_border", 2, "B_BORDER_EACH_ITEM"},
    {"window_feel", 0, "B_NORMAL_WINDOW_FEEL"},
    {"window_feel", 1, "B_MODAL_APP_WINDOW_FEEL"},
    {"window_feel", 2, "B_MODAL_SUBSET_WINDOW_FEEL"},
    {"window_feel", 3, "B_MODAL_ALL_WINDOW_FEEL"},
    {"window_feel", 4, "B_FLOATING_APP_WINDOW_FEEL"},
    {"window_feel", 5, "B_FLOATING_SUBSET_WINDOW_FEEL"},
    {"window_feel", 6, "B_FLOATING_ALL_WINDOW_FEEL"},
    {"window_look", 1, "B_TITLED_WINDOW_LOOK"},
    {"window_look", 3, "B_MODAL_WINDOW_LOOK"},
    {"window_look", 7, "B_FLOATING_WINDOW_LOOK"},
    {"window_look", 11, "B_DOCUMENT_WINDOW_LOOK"},
    {"window_look", 19, "B_NO_BORDER_WINDOW_LOOK"},
    {"window_look", 20, "B_BORDERED_WINDOW_LOOK"},
    {"window_type", 0, "B_UNTYPED_WINDOW"},
    {"window_type", 1, "B_TITLED_WINDOW"},
    {"window_type", 3, "B_MODAL_WINDOW"},
    {"window_type", 11, "B_DOCUMENT_WINDOW"},
    {"window_type", 20, "B_BORDERED_WINDOW"},
    {"window_type", 21, "B_FLOATING_WINDOW"},
    {"join_mode", 0, "B_ROUND_JOIN"},
    {"join_mode", 1, "B_MITER_JOIN"},
    {"join_mode", 2, "B_BEVEL_JOIN"},
    {"join_mode", 3, "B_BUTT_JOIN"},
    {"join_mode", 4, "B_SQUARE_JOIN"},
    {"cap_mode", 0, "B_ROUND_CAP"},
    {"cap_mode", 3, "B_BUTT_CAP"},
    {"cap_mode", 4, "B_SQUARE_CAP"},
    {"drawing_mode", 0, "B_OP_COPY"},
    {"drawing_mode", 1, "B_OP_OVER"},
    {"drawing_mode", 2, "B_OP_ERASE"},
    {"drawing_mode", 3, "B_OP_INVERT"},
    {"drawing_mode", 5, "B_OP_SUBTRACE"},
    {"drawing_mode", 6, "B_OP_BLEND"},
    {"drawing_mode", 7, "B_OP_MIN"},
    {"drawing_mode", 8, "B_OP_ADD"},
    {"drawing_mode", 9, "B_OP_SELECT"},
    {"drawing_mode", 10, "B_OP_ALPHA"},
    {"undo_state", 0, "B_UNDO_UNAVAILABLE"},
    {"undo_state", 1, "B_UNDO_TYPING"},
    {"undo_state", 2, "B_UNDO_CUT"},
    {"undo_state", 3, "B_UNDO_PASTE"},
    {"undo_state", 4, "B_UNDO_CLEAR"},
    {"undo_state", 5, "B_UNDO_DROP"},
    {"alignment", 0, "B_ALIGN_LEFT"},
    {"alignment", 1, "B_ALIGN_RIGHT"},
    {"alignment", 2, "B_ALIGN_CENTER"},
    {"message_source", 0, "B_ANY_SOURCE"},
    {"message_source", 1, "B_REMOTE_SOURCE"},
    {"message_source", 2, "B_LOCAL_SOURCE"},
    {"message_delivery", 0, "B_ANY_DELIVERY"},
    {"message_delivery", 1, "B_DROPPED_DELIVERY"},
    {"message_delivery", 2, "B_PROGRAMMED_DELIVERY"},
    {"hash_mark_location", 0, "B_HASH_MARKS_NONE"},
    {"hash_mark_location", 1, "B_HASH_MARKS_TOP or B_HASH_MARKS_LEFT"},
    {"hash_mark_location", 2, "B_HASH_MARKS_BOTTOM or B_HASH_MARKS_RIGHT"},
    {"hash_mark_location", 3, "B_HASH_MARKS_BOTH"},
    {"color_control_layout", 4, "B_CELLS_4x64"},
    {"color_control_layout", 8, "B_CELLS_8x32"},
    {"color_control_layout", 16, "B_CELLS_16x16"},
    {"color_control_layout", 32, "B_CELLS_32x8"},
    {"color_control_layout", 64, "B_CELLS_64x4"},
    {"border_style", 0, "B_PLAIN_BORDER"},
    {"border_style", 1, "B_FANCY_BORDER"},
    {"border_style", 2, "B_NO_BORDER"},
    {"color_space", 0x0000, "B_NO_COLOR_SPACE"},
    {"color_space", 0x0001, "B_GRAY1"},
    {"color_space", 0x0002, "B_GRAY8"},
    {"color_space", 0x0003, "B_RGB24"},
    {"color_space", 0x0004, "B_CMAP8"},
    {"color_space", 0x0005, "B_RGB16"},
    {"color_space", 0x0008, "B_RGB32"},
    {"color_space", 0x0010, "B_RGB15"},
    {"color_space", 0x1003, "B_RGB24_BIG"},
    {"color_space", 0x1005, "B_RGB16_BIG"},
    {"color_space", 0x1008, "B_RGB32_BIG"},
    {"color_space", 0x1010, "B_RGB15_BIG"},
    {"color_space", 0x2008, "B_RGBA32"},
    {"color_space", 0x2010, "B_RGBA15"},
    {"color_space", 0x3008, "B_RGBA32_BIG"},
    {"color_space", 0x3010, "B_RGBA15_BIG"},
    {"color_space", 0x4000, "B_YCbCr422"},
    {"color_space", 0x4001, "B_YCbCr411"},
    {"color_space", 0x4003, "B_YCbCr444"},
    {"color_space", 0x4004, "B_YCbCr420"},
    {"color_space", 0x4020, "B_YUV422"},
    {"color_space", 0x4021, "B_YUV411"},
    {"color_space", 0x4023, "B_YUV444"},
    {"color_space", 0x4024, "B_YUV420"},
    {"color_space", 0x402C, "B_YUV9"},
    {"color_space", 0x402D, "B_YUV12"},
    {"color_space", 0x4030, "B_UVL24"},
    {"color_space", 0x4031, "B_UVL32"},
    {"color_space", 0x4032, "B_LAB24"},
    {"color_space", 0x4033, "B_LAB32"},
    {"color_space", 0x4040, "B_HSI24"},
    {"color_space", 0x4041, "B_HSI32"},
    {"color_space", 0x4042, "B_HSV24"},
    {"color_space", 0x4043, "B_HSV32"},
    {"color_space", 0x4044, "B_HLS24"},
    {"color_space", 0x4045, "B_HLS32"},
    {"color_space", 0x6031, "B_UVLA32"},
    {"color_space", 0x6033, "B_LABA32"},
    {"color_space", 0x6041, "B_HSIA32"},
    {"color_space", 0x6043, "B_HSVA32"},
    {"color_space", 0x6045, "B_HLSA32"},
    {"color_space", 0xC001, "B_CMY24"},
    {"color_space", 0xC002, "B_CMY32"},
    {"color_space", 0xC003, "B_CMYK32"},
    {"color_space", 0xE002, "B_CMYA32"},
    {"orientation", 0, "B_HORIZONTAL"},
    {"orientation", 1, "B_VERTICAL"},
    {"thumb_style", 0, "B_BLOCK_THUMB"},
    {"thumb_style", 1, "B_TRIANGLE_THUMB"},
    {"font_file_format", 0, "B_TRUETYPE_WINDOWS"},
    {"font_file_format", 1, "B_POSTSCRIPT_TYPE1_WINDOWS"},
    {"font_direction", 0, "B_FONT_LEFT_TO_RIGHT"},
    {"font_direction", 1, "B_FONT_RIGHT_TO_LEFT"},
};

TEST(InspectEnumTest, EveryNamedValueWritesItsName) {
    for (const NamedValue& c : kNamedValues) {
        const Formatter& formatter = NamedFormatter(c.typeName);
        // For window_look and 19 this builds "[window_look enum, 0x00000013]
        // B_NO_BORDER_WINDOW_LOOK" and a newline. The call uses level 0, where a repeated
        // indentation is empty, so one pattern fits every formatter, including those that indent
        // twice.
        std::string expected =
            std::string("[") + c.typeName + " enum, " + Hex(c.value) + "] " + c.name + "\n";
        EXPECT_SAME_TEXT(expected, Format(formatter.inspect, c.value, 0, ""))
            << c.typeName << " " << c.value;
    }
}

TEST(InspectEnumTest, ValuesBesideTheNamedOnesAreUnknown) {
    // The named values of each formatter, and one more value on either side of each.
    for (const Formatter& formatter : kNamedFormatters) {
        // Collected for each formatter first, because a neighbour of one named value may itself be
        // named and can only be judged against the whole set.
        std::vector<int32> named;
        for (const NamedValue& c : kNamedValues) {
            if (std::string(c.typeName) == formatter.typeName) named.push_back(c.value);
        }
        for (int32 base : named) {
            // For cap_mode, with the names 0, 3 and 4, this tries -1, 1, 2 and 5; the neighbours 4
            // of 3 and 3 of 4 are skipped as named. A value between two names that lie two apart,
            // such as 4 in drawing_mode, is simply tried twice.
            for (int32 value : {base - 1, base + 1}) {
                if (std::find(named.begin(), named.end(), value) != named.end()) continue;
                EXPECT_SAME_TEXT(std::string("[") + formatter.typeName + " enum, " + Hex(value) +
                                     "] unknown\n",
                                 Format(formatter.inspect, value, 0, ""))
                    << formatter.typeName << " " << value;
            }
        }
    }
}

TEST(InspectEnumTest, MinusOneIsUnknownInEveryFormatter) {
    // At level 1, so that the second indentation of the formatters that repeat it shows.
    for (const Formatter& formatter : AllFormatters()) {
        // One level of indentation is "  |  ". For button_width the line is "  |  Value:
        // [button_width enum, 0xffffffff]   |  unknown", and for window_feel the second "  |  " is
        // left out.
        std::string expected = std::string("  |  Value: [") + formatter.typeName +
                               " enum, 0xffffffff] " +
                               (formatter.repeatsIndentationBeforeUnknown ? "  |  " : "") +
                               "unknown\n";
        EXPECT_SAME_TEXT(expected, Format(formatter.inspect, -1, 1, "Value: "))
            << formatter.typeName;
    }
}

TEST(InspectEnumTest, FormattersWithoutNamesNameNotEvenTheirPlatformValues) {
    for (const Formatter& formatter : kUnnamedFormatters) {
        // Small numbers that many enumerations define, and two larger ones. A name appearing for
        // any of them means the formatter no longer belongs in kUnnamedFormatters.
        for (int32 value : {0, 1, 2, 3, 16, 1000}) {
            EXPECT_SAME_TEXT(std::string("[") + formatter.typeName + " enum, " + Hex(value) +
                                 "] unknown\n",
                             Format(formatter.inspect, value, 0, ""))
                << formatter.typeName << " " << value;
        }
    }
    // The second half passes real platform constants straight to the formatters.
    // B_USER_SETTINGS_DIRECTORY is 3006, shown as 0x00000bbe, and B_LARGE_ICON is 32, shown as
    // 0x00000020. The four lines collect in one string, which also shows that each call ends its
    // own line.
    BString out;
    Inspect_Enum_directory_which(out, B_USER_SETTINGS_DIRECTORY, 0, "Which: ");
    Inspect_Enum_thread_state(out, B_THREAD_RUNNING, 2, "");
    Inspect_Enum_info_location(out, B_USE_BOTH_LOCATIONS, 0, "");
    Inspect_Enum_icon_size(out, B_LARGE_ICON, 0, "");
    EXPECT_SAME_TEXT(
        "Which: [directory_which enum, 0x00000bbe] unknown\n"
        "  |    |  [thread_state enum, 0x00000001] unknown\n"
        "[info_location enum, 0x00000003] unknown\n"
        "[icon_size enum, 0x00000020] unknown\n",
        Str(out));
}

TEST(InspectEnumTest, PlatformConstantsAreNamedByTheirFormatters) {
    // kNamedValues checks numbers against names; this checks that the platform's constants have
    // those numbers. If a header gave a constant another value, the table test would still pass
    // and this one would fail.
    BString out;
    Inspect_Enum_window_feel(out, B_FLOATING_SUBSET_WINDOW_FEEL, 0, "");
    Inspect_Enum_window_look(out, B_NO_BORDER_WINDOW_LOOK, 0, "");
    Inspect_Enum_window_type(out, B_FLOATING_WINDOW, 0, "");
    // The constant's own spelling is not what comes out: B_RGBA32_LITTLE has the value 0x2008, and
    // the formatter writes B_RGBA32 for it.
    Inspect_Enum_color_space(out, B_RGBA32_LITTLE, 0, "");
    Inspect_Enum_color_space(out, B_CMYA32, 0, "");
    Inspect_Enum_cap_mode(out, B_SQUARE_CAP, 0, "");
    // Right and bottom share the value 2, so the formatter cannot tell which was meant and writes
    // both names.
    Inspect_Enum_hash_mark_location(out, B_HASH_MARKS_RIGHT, 0, "");
    Inspect_Enum_color_control_layout(out, B_CELLS_64x4, 0, "");
    Inspect_Enum_undo_state(out, B_UNDO_DROP, 0, "");
    Inspect_Enum_menu_bar_border(out, B_BORDER_EACH_ITEM, 0, "");
    Inspect_Enum_message_source(out, B_LOCAL_SOURCE, 0, "");
    Inspect_Enum_message_delivery(out, B_DROPPED_DELIVERY, 0, "");
    EXPECT_SAME_TEXT(
        "[window_feel enum, 0x00000005] B_FLOATING_SUBSET_WINDOW_FEEL\n"
        "[window_look enum, 0x00000013] B_NO_BORDER_WINDOW_LOOK\n"
        "[window_type enum, 0x00000015] B_FLOATING_WINDOW\n"
        "[color_space enum, 0x00002008] B_RGBA32\n"
        "[color_space enum, 0x0000e002] B_CMYA32\n"
        "[cap_mode enum, 0x00000004] B_SQUARE_CAP\n"
        "[hash_mark_location enum, 0x00000002] B_HASH_MARKS_BOTTOM or B_HASH_MARKS_RIGHT\n"
        "[color_control_layout enum, 0x00000040] B_CELLS_64x4\n"
        "[undo_state enum, 0x00000005] B_UNDO_DROP\n"
        "[menu_bar_border enum, 0x00000002] B_BORDER_EACH_ITEM\n"
        "[message_source enum, 0x00000002] B_LOCAL_SOURCE\n"
        "[message_delivery enum, 0x00000001] B_DROPPED_DELIVERY\n",
        Str(out));
}

TEST(InspectEnumTest, DrawingModeNamesAreTheFormattersOwn) {
    // The platform's B_OP_ADD (4) has no name, B_OP_SUBTRACT (5) is written SUBTRACE and
    // B_OP_MAX (8) is written B_OP_ADD.
    BString out;
    // The constants are passed by name so that the platform's numbers 4, 5 and 8 reach the
    // formatter. kNamedValues holds the same texts for 5 and 8 and has no row for 4, so a change
    // of these names has to be made in both places.
    Inspect_Enum_drawing_mode(out, B_OP_ADD, 0, "");
    Inspect_Enum_drawing_mode(out, B_OP_SUBTRACT, 0, "");
    Inspect_Enum_drawing_mode(out, B_OP_MAX, 0, "");
    EXPECT_SAME_TEXT(
        "[drawing_mode enum, 0x00000004] unknown\n"
        "[drawing_mode enum, 0x00000005] B_OP_SUBTRACE\n"
        "[drawing_mode enum, 0x00000008] B_OP_ADD\n",
        Str(out));
}

TEST(InspectEnumTest, HolesInTheTablesAreUnknown) {
    BString out;
    // The names of cap_mode jump from 0 to 3, so 1 and 2 lie inside the range and still have none.
    // A formatter that took the nearest name, or indexed a table without gaps, would fail here.
    Inspect_Enum_cap_mode(out, static_cast<cap_mode>(1), 0, "");
    Inspect_Enum_cap_mode(out, static_cast<cap_mode>(2), 0, "");
    Inspect_Enum_drawing_mode(out, static_cast<drawing_mode>(4), 0, "");
    // The named layouts start at 4, and the neighbour test goes no lower than 3 for this type, so
    // zero is tried here. Its hex field appears as ten zeros, without "0x".
    Inspect_Enum_color_control_layout(out, static_cast<color_control_layout>(0), 0, "");
    Inspect_Enum_window_look(out, static_cast<window_look>(0), 0, "");
    Inspect_Enum_color_space(out, static_cast<color_space>(0x0006), 0, "");
    EXPECT_SAME_TEXT(
        "[cap_mode enum, 0x00000001] unknown\n"
        "[cap_mode enum, 0x00000002] unknown\n"
        "[drawing_mode enum, 0x00000004] unknown\n"
        "[color_control_layout enum, 0000000000] unknown\n"
        "[window_look enum, 0000000000] unknown\n"
        "[color_space enum, 0x00000006] unknown\n",
        Str(out));
}

TEST(InspectEnumTest, PrefixAndIndentationStandBeforeTheHeader) {
    // The string starts with text in it to show that formatters append to what is there and do not
    // replace it.
    BString out("before\n");
    Inspect_Enum_window_feel(out, B_MODAL_ALL_WINDOW_FEEL, 1, "Feel: ");
    // Level 3 writes the unit "  |  " three times before the prefix, which is why two blanks end
    // one unit and two more begin the next.
    Inspect_Enum_border_style(out, B_NO_BORDER, 3, "Border: ");
    // A negative level is treated like level 0: no indentation, and the line starts with the
    // prefix.
    Inspect_Enum_orientation(out, B_VERTICAL, -2, "Orientation: ");
    EXPECT_SAME_TEXT(
        "before\n"
        "  |  Feel: [window_feel enum, 0x00000003] B_MODAL_ALL_WINDOW_FEEL\n"
        "  |    |    |  Border: [border_style enum, 0x00000002] B_NO_BORDER\n"
        "Orientation: [orientation enum, 0x00000001] B_VERTICAL\n",
        Str(out));
}

TEST(InspectEnumTest, ButtonWidthRepeatsTheIndentationBeforeEveryName) {
    BString out;
    // The same value at levels 0 and 1 shows the effect. At level 0 the repeated indentation is
    // empty and the line looks like any other. At level 1 three blanks follow the bracket, one
    // that ends the header and two that begin "  |  ".
    Inspect_Enum_button_width(out, B_WIDTH_FROM_LABEL, 0, "TabWidth: ");
    Inspect_Enum_button_width(out, B_WIDTH_FROM_LABEL, 1, "TabWidth: ");
    // At level 2 the whole indentation is repeated, not a single unit, and this holds for the
    // value zero and for a value without a name as well.
    Inspect_Enum_button_width(out, B_WIDTH_AS_USUAL, 2, "TabWidth: ");
    Inspect_Enum_button_width(out, static_cast<button_width>(3), 2, "TabWidth: ");
    EXPECT_SAME_TEXT(
        "TabWidth: [button_width enum, 0x00000002] B_WIDTH_FROM_LABEL\n"
        "  |  TabWidth: [button_width enum, 0x00000002]   |  B_WIDTH_FROM_LABEL\n"
        "  |    |  TabWidth: [button_width enum, 0000000000]   |    |  B_WIDTH_AS_USUAL\n"
        "  |    |  TabWidth: [button_width enum, 0x00000003]   |    |  unknown\n",
        Str(out));
}

TEST(InspectEnumTest, FilePanelEnumerationsRepeatTheIndentationBeforeEveryName) {
    // These two formatters follow button_width and repeat the indentation before names and
    // "unknown" alike. EveryNamedValueWritesItsName runs at level 0 and cannot see this, so level
    // 2 is used here next to level 0.
    BString out;
    Inspect_Enum_file_panel_mode(out, B_SAVE_PANEL, 0, "PanelMode: ");
    Inspect_Enum_file_panel_mode(out, B_SAVE_PANEL, 2, "PanelMode: ");
    Inspect_Enum_file_panel_mode(out, static_cast<file_panel_mode>(2), 2, "PanelMode: ");
    Inspect_Enum_file_panel_button(out, B_CANCEL_BUTTON, 0, "");
    Inspect_Enum_file_panel_button(out, B_DEFAULT_BUTTON, 2, "");
    EXPECT_SAME_TEXT(
        "PanelMode: [file_panel_mode enum, 0x00000001] B_SAVE_PANEL\n"
        "  |    |  PanelMode: [file_panel_mode enum, 0x00000001]   |    |  B_SAVE_PANEL\n"
        "  |    |  PanelMode: [file_panel_mode enum, 0x00000002]   |    |  unknown\n"
        "[file_panel_button enum, 0000000000] B_CANCEL_BUTTON\n"
        "  |    |  [file_panel_button enum, 0x00000001]   |    |  B_DEFAULT_BUTTON\n",
        Str(out));
}

TEST(InspectEnumTest, AlignmentRepeatsTheIndentationBeforeUnknownOnly) {
    BString out;
    // Unlike button_width, alignment treats its two outcomes differently. At level 2 the value 7
    // gets the indentation again before "unknown", while B_ALIGN_RIGHT follows the header
    // directly. Its table row says true because that column is about "unknown".
    Inspect_Enum_alignment(out, static_cast<alignment>(7), 0, "Alignment: ");
    Inspect_Enum_alignment(out, B_ALIGN_RIGHT, 0, "Alignment: ");
    Inspect_Enum_alignment(out, static_cast<alignment>(7), 2, "Alignment: ");
    Inspect_Enum_alignment(out, B_ALIGN_RIGHT, 2, "Alignment: ");
    EXPECT_SAME_TEXT(
        "Alignment: [alignment enum, 0x00000007] unknown\n"
        "Alignment: [alignment enum, 0x00000001] B_ALIGN_RIGHT\n"
        "  |    |  Alignment: [alignment enum, 0x00000007]   |    |  unknown\n"
        "  |    |  Alignment: [alignment enum, 0x00000001] B_ALIGN_RIGHT\n",
        Str(out));
}

TEST(InspectEnumTest, CpuTypesAreWrittenAsCpuType) {
    BString out;
    // The prefix is written as given, so a newline passed as the prefix puts an empty line before
    // the header.
    Inspect_Enum_cpu_type(out, B_CPU_X86, 0, "\n");
    // The cast brings the constant to the type the formatter takes. Neither value gets a name,
    // though both are platform constants, because cpu_type is one of the formatters without names.
    Inspect_Enum_cpu_type(out, static_cast<cpu_type>(B_CPU_PPC_603e), 1, "CPU: ");
    EXPECT_SAME_TEXT(
        "\n[cpu_type enum, 0x00001000] unknown\n"
        "  |  CPU: [cpu_type enum, 0x00000003] unknown\n",
        Str(out));
}

// Object traces through a real port, the test acting as the viewer.
TEST(TraceEnumTest, EnumerationTraceCarriesHeadingAndLine) {
    // The receiver has to exist and its mask has to be set before the first trace, since the mask
    // decides which of the calls below are delivered.
    wisp_test::TraceReceiver viewer;
    viewer.SetMask(12, 4);
    // The type of the sixth argument selects the overload and with it the heading and the
    // formatter. A plain integer would not do, which is why the value 9 on the next line is cast
    // to button_width.
    TraceObject(12, 4, 77, "window.cpp", "Window::Show", B_MODAL_ALL_WINDOW_FEEL, "feel");
    TraceObject(12, 4, 78, "window.cpp", "Window::Show", static_cast<button_width>(9), nullptr);
    TraceObject(12, 4, 79, "cpu.cpp", "Cpu::Show", B_CPU_AMD_X86, "cpu");
    // Only 4 was set for 12, so this trace with 8 must not arrive. The count of three below checks
    // that.
    TraceObject(12, 8, 80, "off.cpp", "Off::Show", B_OP_OVER, "not wanted");

    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // This has to stop the test on a mismatch, because the lines below index the first three
    // elements.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].description, "feel");
    // The third argument of TraceObject comes back as the record's line, and the last one as its
    // description.
    EXPECT_EQ(traces[0].record.line, 77u);
    // The details are a heading that names the type, an empty line, and then the same line that
    // Inspect_Enum_window_feel writes at level 0 with an empty prefix.
    EXPECT_SAME_TEXT(
        "Inspecting a window_feel:\n"
        "\n"
        "[window_feel enum, 0x00000003] B_MODAL_ALL_WINDOW_FEEL\n",
        traces[0].details);
    // button_width repeats its indentation before "unknown", but nothing of that shows here
    // because the trace formats at level 0. This call also passed a null description, and its
    // details are complete all the same.
    EXPECT_SAME_TEXT(
        "Inspecting a button_width:\n"
        "\n"
        "[button_width enum, 0x00000009] unknown\n",
        traces[1].details);
    // The heading uses the header word cpu_type, not the C++ type name cpu_types, so heading and
    // line agree.
    EXPECT_SAME_TEXT(
        "Inspecting a cpu_type:\n"
        "\n"
        "[cpu_type enum, 0x00001100] unknown\n",
        traces[2].details);
}

}  // namespace
