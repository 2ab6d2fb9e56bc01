// Object traces of the types that have no inspector: their detail text is the heading alone,
// "Inspecting a <name>:\n", and the object is never read.
#ifndef WISP_HEADER_ONLY_H
#define WISP_HEADER_ONLY_H

#include <Alert.h>
#include <DirectWindow.h>
#include <E-mail.h>
#include <FontTypes.h>
#include <GameSoundDefs.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <MediaAddOn.h>
#include <MediaDefs.h>
#include <MediaFormats.h>
#include <OS.h>
#include <TextRun.h>
#include <TimeCode.h>
#include <TimedEventQueue.h>
#include <TranslationDefs.h>
#include <TranslatorFormats.h>
#include <VersionInfo.h>
#include <image.h>
#include <wisp/TraceObject.h>

// Defined by the application and storage kits (<AppInfo.h>, <PropertyInfo.h>, <Statable.h>);
// a trace takes only their address.
struct app_info;
// A declared but undefined struct is enough here, because a pointer to it can be formed and passed
// without knowing its size or members. Code that creates one of these objects or reads a field
// must include the defining header itself. The declarations have to stay at global scope: inside a
// namespace they would name new, unrelated types, and the overloads below would no longer match
// the platform's pointers.
struct compound_type;
// This declaration must come before the list is expanded, since the node_ref row turns into a use
// of node_ref*, and an undeclared name there does not compile. The same holds for the other
// structs declared here.
struct node_ref;
// Repeating a struct declaration is legal before or after its definition, so the include order is
// free. For example, Wisp.h includes this header ahead of wisp/ApplicationKit.h, which brings in
// <PropertyInfo.h>, and the full definition then completes the type declared here.
struct property_info;
// This form works only for a type whose struct tag is the name itself. A row for a typedef of an
// unnamed struct, or for an enumeration, needs the header that defines it among the includes
// above.
struct value_info;

// X(type, name in the heading); each overload takes a pointer to the type.
#define WISP_HEADER_ONLY_TYPES(X)                                  \
    X(TranslatorGroups, TranslatorGroups)                          \
    X(translator_info, translator_info)                            \
    X(translation_format, translation_format)                      \
    X(timecode_info, timecode_info)                                \
    X(text_run_array, text_run_array)                              \
    X(text_run, text_run)                                          \
    X(app_info, app_info)                                          \
    X(media_timed_event, media_timed_event)                        \
    X(system_info, system_info)                                    \
    X(cpu_info, cpu_info)                                          \
    X(platform_types, platform_type)                               \
    X(team_info, team_info)                                        \
    X(team_usage_info, team_usage_info)                            \
    X(thread_info, thread_info)                                    \
    X(sem_info, sem_info)                                          \
    X(port_info, port_info)                                        \
    X(area_info, area_info)                                        \
    X(value_info, value_info)                                      \
    X(property_info, property_info)                                \
    X(compound_type, compound_type)                                \
    X(node_ref, node_ref)                                          \
    X(_media_format_description, media_format_description)         \
    X(media_misc_description, media_misc_description)              \
    X(media_aiff_description, media_aiff_description)              \
    X(media_wav_description, media_wav_description)                \
    X(media_mpeg_description, media_mpeg_description)              \
    X(media_asf_description, media_asf_description)                \
    X(media_avr_description, media_avr_description)                \
    X(media_avi_description, media_avi_description)                \
    X(media_quicktime_description, media_quicktime_description)    \
    X(media_beos_description, media_beos_description)              \
    X(GUID, GUID)                                                  \
    X(media_codec_info, media_codec_info)                          \
    X(media_node_attribute, media_node_attribute)                  \
    X(media_request_info, media_request_info)                      \
    X(live_node_info, live_node_info)                              \
    X(media_output, media_output)                                  \
    X(media_input, media_input)                                    \
    X(media_decode_info, media_decode_info)                        \
    X(encode_parameters, encode_parameters)                        \
    X(media_encode_info, media_encode_info)                        \
    X(media_file_format, media_file_format)                        \
    X(media_file_format_id, media_file_format_id)                  \
    X(media_header, media_header)                                  \
    X(media_header_time_code, media_header_time_code)              \
    X(media_seek_tag, media_seek_tag)                              \
    X(media_format, media_format)                                  \
    X(media_multistream_header, media_multistream_header)          \
    X(media_multistream_format, media_multistream_format)          \
    X(media_encoded_video_header, media_encoded_video_header)      \
    X(media_encoded_video_format, media_encoded_video_format)      \
    X(media_video_header, media_video_header)                      \
    X(media_raw_video_format, media_raw_video_format)              \
    X(media_video_display_info, media_video_display_info)          \
    X(media_encoded_audio_header, media_encoded_audio_header)      \
    X(media_encoded_audio_format, media_encoded_audio_format)      \
    X(media_multi_audio_info, media_multi_audio_info)              \
    X(media_audio_header, media_audio_header)                      \
    X(media_raw_audio_format, media_raw_audio_format)              \
    X(media_source, media_source)                                  \
    X(media_destination, media_destination)                        \
    X(dormant_flavor_info, dormant_flavor_info)                    \
    X(flavor_info, flavor_info)                                    \
    X(dormant_node_info, dormant_node_info)                        \
    X(scroll_bar_info, scroll_bar_info)                            \
    X(mouse_map, mouse_map)                                        \
    X(key_map, key_map)                                            \
    X(key_info, key_info)                                          \
    X(image_info, image_info)                                      \
    X(screen_id, screen_id)                                        \
    X(overlay_restrictions, overlay_restrictions)                  \
    X(overlay_rect_limits, overlay_rect_limits)                    \
    X(color_map, color_map)                                        \
    X(pattern, pattern)                                            \
    X(gs_attribute_info, gs_attribute_info)                        \
    X(gs_attribute, gs_attribute)                                  \
    X(gs_audio_format, gs_audio_format)                            \
    X(tuned_font_info, tuned_font_info)                            \
    X(escapement_delta, escapement_delta)                          \
    X(font_height, font_height)                                    \
    X(edge_info, edge_info)                                        \
    X(mail_notification, mail_notification)                        \
    X(mail_pop_account, mail_pop_account)                          \
    X(direct_buffer_info, direct_buffer_info)                      \
    X(clipping_rect, clipping_rect)                                \
    X(buffer_clone_info, buffer_clone_info)                        \
    X(version_info, version_info)                                  \
    X(button_spacing, button_spacing)                              \
    X(alert_type, alert_type)

// Turns one row of the list into one declaration. The star is added here, so rows give the bare
// type, unlike the enumerations in wisp/Enums.h, which are passed on by value. The second argument
// is accepted because each row has two, but it is dropped: X(platform_types, platform_type)
// becomes WISP_DECLARE_TRACE_OBJECT(platform_types*); and the heading word platform_type plays no
// part. The semicolon belongs in this macro because the rows follow one another with no separator.
#define WISP_DECLARE_HEADER_ONLY_TRACE(Type, name) WISP_DECLARE_TRACE_OBJECT(Type*);
// Expands every row in turn, so a new row is declared without touching this line. The whole list
// lands on this one source line, so a compile error caused by a single row, such as a misspelled
// type, is reported here. Only the helper macro is removed afterwards; the list stays defined, and
// a file that includes this header can expand it again with an X of its own, for instance one that
// uses the heading names. Rows such as app_info and version_info get only the heading from their
// object trace, although wisp/Enums.h also declares an Inspect_Struct_ function for each.
WISP_HEADER_ONLY_TYPES(WISP_DECLARE_HEADER_ONLY_TRACE)
#undef WISP_DECLARE_HEADER_ONLY_TRACE

#endif  // WISP_HEADER_ONLY_H
