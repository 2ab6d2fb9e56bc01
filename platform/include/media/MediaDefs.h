// The media kit's plain records: node and connection ends, formats, buffer headers, file
// formats and coding parameters.
#ifndef _MEDIA_DEFS_H
#define _MEDIA_DEFS_H

#include <MediaEnums.h>
#include <Point.h>
#include <SupportDefs.h>

// Defines the records that describe media nodes, the connections between them and the data that
// passes over those. Small records are embedded in larger ones: an input or output combines a
// node, a source, a destination and a format. media_format and media_header each hold a union of
// per-media variants beside a type field. No record here frees the memory behind its pointer
// fields.
#define B_MEDIA_NAME_LENGTH 64

typedef int32 media_node_id;
typedef int32 media_buffer_id;
typedef int32 media_addon_id;

struct media_node {
    media_node_id node = -1;
    int32 port = -1;
    uint32 kind = 0;
};

// Same fields as media_destination but a type of its own, so the compiler rejects a source where a
// destination is expected.
struct media_source {
    int32 port = -1;
    int32 id = -1;
};

struct media_destination {
    int32 port = -1;
    int32 id = -1;
};

// Goes into the union of media_format. A default member initializer here would give the struct a
// non-trivial default constructor, and media_format could then no longer be default-constructed.
struct media_raw_audio_format {
    float frame_rate;
    uint32 channel_count;
    uint32 format;
    uint32 byte_order;
    size_t buffer_size;
};

struct media_multi_audio_info {
    // A set of media_multi_channels bits: left and right together give 0x1 | 0x2 = 0x3.
    uint32 channel_mask;
    int16 valid_bits;
    uint16 matrix_mask;
    uint32 _reserved_b[3];
};

struct media_encoded_audio_format {
    media_raw_audio_format output;
    uint32 encoding;
    float bit_rate;
    size_t frame_size;
    media_multi_audio_info multi_info;
};

struct media_video_display_info {
    uint32 format;
    uint32 line_width;
    uint32 line_count;
    uint32 bytes_per_row;
    uint32 pixel_offset;
    uint32 line_offset;
    uint32 flags;
};

struct media_raw_video_format {
    float field_rate;
    uint32 interlace;
    uint32 first_active;
    uint32 last_active;
    uint32 orientation;
    uint16 pixel_width_aspect;
    uint16 pixel_height_aspect;
    media_video_display_info display;
};

struct media_encoded_video_format {
    media_raw_video_format output;
    float avg_bit_rate;
    float max_bit_rate;
    uint32 encoding;
    size_t frame_size;
    int16 forward_history;
    int16 backward_history;
};

struct media_multistream_format {
    float avg_bit_rate;
    float max_bit_rate;
    uint32 avg_chunk_size;
    uint32 max_chunk_size;
    uint32 flags;
    int32 format;
};

struct media_format {
    int32 type;
    type_code user_data_type;
    uchar user_data[48];
    uint32 require_flags;
    uint32 deny_flags;
    // The members share the same bytes, and the union does not record which was written last, so
    // type and the matching member have to be set together.
    union {
        media_raw_audio_format raw_audio;
        media_raw_video_format raw_video;
        media_multistream_format multistream;
        media_encoded_audio_format encoded_audio;
        media_encoded_video_format encoded_video;
    } u;
};

// The five header variants in media_header's union are 64 bytes each, with the reserved array
// making up the difference: here 14 * 4 = 56 bytes, then 4 + 4. A field added to one has to come
// out of its reserved space to keep that size.
struct media_audio_header {
    int32 _reserved_[14];
    float frame_rate;
    uint32 channel_count;
};

struct media_encoded_audio_header {
    int32 _reserved_0[14];
    uint32 buffer_flags;
    uchar unused_mask;
    uchar _reserved_2[3];
};

struct media_video_header {
    uint32 _reserved_[12];
    float field_gamma;
    uint32 field_sequence;
    uint16 field_number;
    uint16 pulldown_number;
    uint16 first_active_line;
    uint16 line_count;
};

// From field_gamma on, the fields and their offsets equal those of media_video_header. Both tails
// start at byte 48, here 9 * 4 + 4 + 2 + 2 + 1 + 3.
struct media_encoded_video_header {
    int32 _reserved_1[9];
    uint32 field_flags;
    int16 forward_history;
    int16 backward_history;
    uchar unused_mask;
    uchar _reserved_2[3];
    float field_gamma;
    uint32 field_sequence;
    uint16 field_number;
    uint16 pulldown_number;
    uint16 first_active_line;
    uint16 line_count;
};

struct media_multistream_header {
    uint32 _reserved_[14];
    uchar unused_mask;
    uchar _reserved_2[3];
    uint32 flags;
};

struct media_header_time_code {
    int8 type;
    int8 _reserved;
    int8 hours;
    int8 minutes;
    int8 seconds;
    int8 frames;
    uint16 subframes;
};

struct media_header {
    int32 type;
    media_buffer_id buffer;
    int32 destination;
    media_node_id time_source;
    uint32 size_used;
    bigtime_t start_time;
    int32 owner;
    type_code user_data_type;
    uchar user_data[64];
    off_t file_pos;
    size_t orig_size;
    uint32 data_offset;
    union {
        media_audio_header raw_audio;
        media_video_header raw_video;
        media_multistream_header multistream;
        media_encoded_audio_header encoded_audio;
        media_encoded_video_header encoded_video;
    } u;
};

// Declared without an initializer, it has -1 in the ids of node, source and destination from their
// own defaults, while format and name stay unset until filled.
struct media_input {
    media_node node;
    media_source source;
    media_destination destination;
    media_format format;
    char name[B_MEDIA_NAME_LENGTH];
};

struct media_output {
    media_node node;
    media_source source;
    media_destination destination;
    media_format format;
    char name[B_MEDIA_NAME_LENGTH];
};

struct live_node_info {
    media_node node;
    BPoint hint_point;
    char name[B_MEDIA_NAME_LENGTH];
};

struct media_node_attribute {
    int32 what;
    uint32 flags;
    int64 data;
};

struct media_request_info {
    int32 what;
    int32 change_tag;
    status_t status;
    void* cookie;
    void* user_data;
    media_source source;
    media_destination destination;
    media_format format;
};

struct buffer_clone_info {
    media_buffer_id buffer;
    int32 area;
    size_t offset;
    size_t size;
    int32 flags;
};

struct media_seek_tag {
    char data[16];
};

// An inode number is unique only within one device, so node and device identify a file only
// together.
struct media_file_format_id {
    ino_t node;
    dev_t device;
    uint32 internal_id;
};

struct media_file_format {
    uint32 capabilities;
    media_file_format_id id;
    int32 family;
    int32 version;
    char mime_type[64];
    char pretty_name[64];
    char short_name[32];
    char file_extension[8];
};

struct media_decode_info {
    bigtime_t time_to_decode;
};

struct encode_parameters {
    float quality;
    int32 avg_field_size;
    int32 max_field_size;
};

struct media_encode_info {
    uint32 flags;
    int32 used_data_size;
    bigtime_t start_time;
    bigtime_t time_to_encode;
    void* file_format_data;
    size_t file_format_data_size;
    void* codec_data;
    size_t codec_data_size;
};

#endif  // _MEDIA_DEFS_H
