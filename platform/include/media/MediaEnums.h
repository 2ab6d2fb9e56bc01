// The enumerations and flag sets of the media kit: media and node kinds, format families
// and flags, channel and matrix masks, seeking, producer status, parameters and time codes.
#ifndef _MEDIA_ENUMS_H
#define _MEDIA_ENUMS_H

#include <SupportDefs.h>

// Every enumeration of the platform layer has a fixed 32-bit underlying type: any 32-bit
// value that a caller stores in one, named or not, is then a valid value of the type. The
// bit sets are unsigned.

enum media_type : int32 {
    B_MEDIA_NO_TYPE = -1,
    B_MEDIA_UNKNOWN_TYPE = 0,
    B_MEDIA_RAW_AUDIO = 1,
    // Counts up from B_MEDIA_RAW_AUDIO = 1, so this is 2 and B_MEDIA_ENCODED_VIDEO is 11. A type
    // inserted in between would renumber those after it.
    B_MEDIA_RAW_VIDEO,
    B_MEDIA_VBL,
    B_MEDIA_TIMECODE,
    B_MEDIA_MIDI,
    B_MEDIA_TEXT,
    B_MEDIA_HTML,
    B_MEDIA_MULTISTREAM,
    B_MEDIA_PARAMETERS,
    B_MEDIA_ENCODED_AUDIO,
    B_MEDIA_ENCODED_VIDEO,
    B_MEDIA_PRIVATE = 90000,
    B_MEDIA_FIRST_USER_TYPE = 100000
};

// Bits to combine: a node that is producer, consumer and controllable has 0x1 | 0x2 | 0x8 = 0xb.
// The physical and mixer kinds start at bit 16, clear of the interface bits.
enum node_kind : uint32 {
    B_BUFFER_PRODUCER = 0x1,
    B_BUFFER_CONSUMER = 0x2,
    B_TIME_SOURCE = 0x4,
    B_CONTROLLABLE = 0x8,
    B_FILE_INTERFACE = 0x10,
    B_ENTITY_INTERFACE = 0x20,
    B_PHYSICAL_INPUT = 0x10000,
    B_PHYSICAL_OUTPUT = 0x20000,
    B_SYSTEM_MIXER = 0x40000
};

enum video_orientation : int32 {
    // Starts at 1, so a zeroed orientation field matches neither name.
    B_VIDEO_TOP_LEFT_RIGHT = 1,
    B_VIDEO_BOTTOM_LEFT_RIGHT
};

enum media_flags : uint32 {
    B_MEDIA_FLAGS_VERSION = 1,
    B_MEDIA_FLAGS_PRIVATE = 0x40000000
};

enum media_producer_status : int32 {
    B_DATA_NOT_AVAILABLE = 1,
    B_DATA_AVAILABLE = 2,
    B_PRODUCER_STOPPED = 3
};

enum media_realtime_flags : uint32 {
    B_MEDIA_REALTIME_ALLOCATOR = 0x1,
    B_MEDIA_REALTIME_AUDIO_ADDONS = 0x2,
    B_MEDIA_REALTIME_VIDEO_ADDONS = 0x4
};

enum media_frame_flags : uint32 {
    B_MEDIA_KEY_FRAME = 0x1
};

enum media_multi_channels : uint32 {
    B_CHANNEL_LEFT = 0x1,
    B_CHANNEL_RIGHT = 0x2,
    B_CHANNEL_CENTER = 0x4,
    B_CHANNEL_SUB = 0x8,
    B_CHANNEL_REARLEFT = 0x10,
    B_CHANNEL_REARRIGHT = 0x20,
    B_CHANNEL_FRONT_LEFT_CENTER = 0x40,
    B_CHANNEL_FRONT_RIGHT_CENTER = 0x80,
    B_CHANNEL_BACK_CENTER = 0x100,
    B_CHANNEL_SIDE_LEFT = 0x200,
    B_CHANNEL_SIDE_RIGHT = 0x400
};

enum media_multi_matrix : uint32 {
    B_MATRIX_PROLOGIC_LR = 0x1,
    B_MATRIX_AMBISONIC_WXYZ = 0x4
};

enum media_display_flags : uint32 {
    B_F1_DOMINANT = 0x1,
    B_F2_DOMINANT = 0x2,
    B_TOP_SCANLINE_F1 = 0x4,
    B_TOP_SCANLINE_F2 = 0x8
};

enum media_format_flags : uint32 {
    B_MEDIA_RETAINED_DATA = 0x1,
    B_MEDIA_MULTIPLE_BUFFERS = 0x2,
    B_MEDIA_CONTIGUOUS_BUFFER = 0x4,
    B_MEDIA_LINEAR_UPDATES = 0x8,
    // All bits except the four named above, 0xfffffff0; a fifth flag would have to be taken out of
    // this mask. The u suffix matters: ~0xf is the int -16, and converting that to the uint32
    // underlying type is a narrowing error.
    B_MEDIA_MAUI_UNDEFINED_FLAGS = ~0xfu
};

enum media_format_family : int32 {
    B_ANY_FORMAT_FAMILY = 0,
    B_BEOS_FORMAT_FAMILY = 1,
    B_QUICKTIME_FORMAT_FAMILY = 2,
    B_AVI_FORMAT_FAMILY = 3,
    B_ASF_FORMAT_FAMILY = 4,
    B_MPEG_FORMAT_FAMILY = 5,
    B_WAV_FORMAT_FAMILY = 6,
    B_AIFF_FORMAT_FAMILY = 7,
    B_AVR_FORMAT_FAMILY = 8,
    B_MISC_FORMAT_FAMILY = 99999
};

enum media_seek_type : int32 {
    B_MEDIA_SEEK_CLOSEST_FORWARD = 1,
    B_MEDIA_SEEK_CLOSEST_BACKWARD = 2,
    // Covers both direction bits (1 | 2 = 3): masking a flag word with it leaves 1 for forward or
    // 2 for backward. It is not a direction itself.
    B_MEDIA_SEEK_DIRECTION_MASK = 3
};

enum media_file_accept_format_flags : uint32 {
    B_MEDIA_REJECT_WILDCARDS = 0x1
};

// The hex digits make up the id: the first is the version (3 stands for 2.5), the second is 0 for
// audio or 1 for video, the last is the audio layer. 0x203 is thus version 2, audio, layer 3.
// Video ids end in 1.
enum mpeg_id : int32 {
    B_MPEG_ANY = 0,
    B_MPEG_1_AUDIO_LAYER_1 = 0x101,
    B_MPEG_1_AUDIO_LAYER_2 = 0x102,
    B_MPEG_1_AUDIO_LAYER_3 = 0x103,
    B_MPEG_1_VIDEO = 0x111,
    B_MPEG_2_AUDIO_LAYER_1 = 0x201,
    B_MPEG_2_AUDIO_LAYER_2 = 0x202,
    B_MPEG_2_AUDIO_LAYER_3 = 0x203,
    B_MPEG_2_VIDEO = 0x211,
    B_MPEG_2_5_AUDIO_LAYER_1 = 0x301,
    B_MPEG_2_5_AUDIO_LAYER_2 = 0x302,
    B_MPEG_2_5_AUDIO_LAYER_3 = 0x303
};

enum media_parameter_flags : uint32 {
    B_HIDDEN_PARAMETER = 1,
    B_ADVANCED_PARAMETER = 2
};

enum timecode_type : int32 {
    // Counts from 0, and the value is not the rate in the name: B_TIMECODE_30 is 3 and
    // B_TIMECODE_25 is 6.
    B_TIMECODE_DEFAULT,
    B_TIMECODE_100,
    B_TIMECODE_75,
    B_TIMECODE_30,
    B_TIMECODE_30_DROP_2,
    B_TIMECODE_30_DROP_4,
    B_TIMECODE_25,
    B_TIMECODE_24,
    B_TIMECODE_18
};

#endif  // _MEDIA_ENUMS_H
