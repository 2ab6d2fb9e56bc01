// The formatters of the platform's enumerations, of its plain structures and file-mode bits,
// the Unicode block classifier, and the object traces of the enumerations, entry_ref and
// rgb_color.
#ifndef WISP_ENUMS_H
#define WISP_ENUMS_H

#include <Accelerant.h>
#include <AppFileInfo.h>
#include <AppInfo.h>
#include <ByteOrder.h>
#include <CpuTypes.h>
#include <DeviceDefs.h>
#include <Entry.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <FontDefs.h>
#include <GameKitEnums.h>
#include <GraphicsDefs.h>
#include <ImageTypes.h>
#include <InterfaceDefs.h>
#include <MailDefs.h>
#include <MediaEnums.h>
#include <MessageFilter.h>
#include <MidiDefs.h>
#include <Mime.h>
#include <Node.h>
#include <OS.h>
#include <PropertyInfo.h>
#include <QueryDefs.h>
#include <StorageDefs.h>
#include <String.h>
#include <TranslationErrors.h>
#include <UnicodeBlockObjects.h>
#include <VersionInfo.h>
#include <wisp/TraceObject.h>

// The enumerations whose formatter names their values: X(type, name), where the formatter is
// Inspect_Enum_<name> and <name> is the word of its header and of its object trace's heading.
#define WISP_NAMED_ENUMERATIONS(X)                \
    X(button_width, button_width)                 \
    X(file_panel_mode, file_panel_mode)           \
    X(file_panel_button, file_panel_button)       \
    X(menu_bar_border, menu_bar_border)           \
    X(window_feel, window_feel)                   \
    X(window_look, window_look)                   \
    X(window_type, window_type)                   \
    X(join_mode, join_mode)                       \
    X(cap_mode, cap_mode)                         \
    X(drawing_mode, drawing_mode)                 \
    X(undo_state, undo_state)                     \
    X(alignment, alignment)                       \
    X(message_source, message_source)             \
    X(message_delivery, message_delivery)         \
    X(hash_mark_location, hash_mark_location)     \
    X(color_control_layout, color_control_layout) \
    X(border_style, border_style)                 \
    X(color_space, color_space)                   \
    X(orientation, orientation)                   \
    X(thumb_style, thumb_style)                   \
    X(font_file_format, font_file_format)         \
    X(font_direction, font_direction)

// The enumerations whose formatter names no value and writes "unknown" for every one.
#define WISP_UNNAMED_ENUMERATIONS(X)                                  \
    X(B_TRANSLATION_ERROR, B_TRANSLATION_ERROR)                       \
    X(window_alignment, window_alignment)                             \
    X(timecode_type, timecode_type)                                   \
    X(tab_position, tab_position)                                     \
    X(reverb_mode, reverb_mode)                                       \
    X(interpolation_mode, interpolation_mode)                         \
    X(node_flavor, node_flavor)                                       \
    X(parity_mode, parity_mode)                                       \
    X(stop_bits, stop_bits)                                           \
    X(data_bits, data_bits)                                           \
    X(data_rate, data_rate)                                           \
    X(query_op, query_op)                                             \
    X(value_kind, value_kind)                                         \
    X(cpu_types, cpu_type)                                            \
    X(thread_state, thread_state)                                     \
    X(icon_size, icon_size)                                           \
    X(midi_axe, midi_axe)                                             \
    X(synth_mode, synth_mode)                                         \
    X(filter_result, filter_result)                                   \
    X(menu_layout, menu_layout)                                       \
    X(mpeg_id, mpeg_id)                                               \
    X(media_file_accept_format_flags, media_file_accept_format_flags) \
    X(media_seek_type, media_seek_type)                               \
    X(media_format_family, media_format_family)                       \
    X(media_format_flags, media_format_flags)                         \
    X(media_display_flags, media_display_flags)                       \
    X(media_multi_matrix, media_multi_matrix)                         \
    X(media_multi_channels, media_multi_channels)                     \
    X(media_frame_flags, media_frame_flags)                           \
    X(media_realtime_flags, media_realtime_flags)                     \
    X(media_producer_status, media_producer_status)                   \
    X(media_flags, media_flags)                                       \
    X(video_orientation, video_orientation)                           \
    X(node_kind, node_kind)                                           \
    X(media_type, media_type)                                         \
    X(list_view_type, list_view_type)                                 \
    X(input_device_notification, input_device_notification)           \
    X(input_device_type, input_device_type)                           \
    X(input_method_op, input_method_op)                               \
    X(image_type, image_type)                                         \
    X(alpha_function, alpha_function)                                 \
    X(source_alpha, source_alpha)                                     \
    X(buffer_layout, buffer_layout)                                   \
    X(buffer_orientation, buffer_orientation)                         \
    X(gs_attributes, gs_attributes)                                   \
    X(font_metric_mode, font_metric_mode)                             \
    X(directory_which, directory_which)                               \
    X(mail_flags, mail_flags)                                         \
    X(direct_driver_state, direct_driver_state)                       \
    X(direct_buffer_state, direct_buffer_state)                       \
    X(media_parameter_flags, media_parameter_flags)                   \
    X(version_kind, version_kind)                                     \
    X(info_location, info_location)                                   \
    X(swap_action, swap_action)

#define WISP_ENUMERATIONS(X) WISP_NAMED_ENUMERATIONS(X) WISP_UNNAMED_ENUMERATIONS(X)

// Enumerations: Inspect_Enum_<name>(out, value, indent, prefix) appends one line, the
// indentation, prefix, "[<name> enum, " + the value in hex + "] " and the value's name
// ("unknown" when it has none), for example "Feel: [window_feel enum, 0x00000003]
// B_MODAL_ALL_WINDOW_FEEL".
#define WISP_DECLARE_ENUM_INSPECTOR(Type, Name) \
    void Inspect_Enum_##Name(BString& out, Type value, long indent, const char* prefix);
WISP_ENUMERATIONS(WISP_DECLARE_ENUM_INSPECTOR)
#undef WISP_DECLARE_ENUM_INSPECTOR

// Structures: a header line with the structure's address, then one line per field one unit
// deeper, or "The <structure> was NULL." for a NULL pointer.
void Inspect_Struct_display_timing_constraints(BString& out,
                                               display_timing_constraints* constraints, long indent,
                                               const char* prefix);
void Inspect_Struct_display_timing(BString& out, display_timing* timing, long indent,
                                   const char* prefix);
void Inspect_Struct_display_mode(BString& out, display_mode* mode, long indent, const char* prefix);
void Inspect_Struct_accelerant_device_info(BString& out, accelerant_device_info* info, long indent,
                                           const char* prefix);
void Inspect_Struct_app_info(BString& out, app_info* info, long indent, const char* prefix);
void Inspect_Struct_attr_info(BString& out, attr_info* info, long indent, const char* prefix);
void Inspect_Struct_entry_ref(BString& out, entry_ref* ref, long indent, const char* prefix);
void Inspect_Struct_version_info(BString& out, version_info* info, long indent, const char* prefix);
void Inspect_Struct_rgb_color(BString& out, rgb_color* color, long indent, const char* prefix);

// File-mode bits: one line, "[mode_t flag, " + the mode in hex + "] " and the names of the
// twelve permission and mode bits that are set.
void Inspect_Flags_mode_t(BString& out, unsigned int mode, long indent, const char* prefix);

// Unicode blocks: a header line, then the name of every block in the set, one line each, in
// bit order.
void Inspect_Class_unicode_block(BString& out, unicode_block* blocks, long indent,
                                 const char* prefix);

// Object traces: the enumerations by value (headed "Inspecting a <name>:"), the structures
// by pointer.
#define WISP_DECLARE_ENUM_TRACE_OBJECT(Type, Name) WISP_DECLARE_TRACE_OBJECT(Type);
WISP_ENUMERATIONS(WISP_DECLARE_ENUM_TRACE_OBJECT)
#undef WISP_DECLARE_ENUM_TRACE_OBJECT
WISP_DECLARE_TRACE_OBJECT(entry_ref*);
WISP_DECLARE_TRACE_OBJECT(rgb_color*);

#endif  // WISP_ENUMS_H
