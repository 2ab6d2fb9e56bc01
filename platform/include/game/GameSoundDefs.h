// Plain records of the game kit's sounds: attributes and the audio format.
#ifndef _GAME_SOUND_DEFS_H
#define _GAME_SOUND_DEFS_H

#include <GameKitEnums.h>
#include <SupportDefs.h>

struct gs_audio_format {
    float frame_rate;
    size_t channel_count;
    uint32 format;
    uint32 byte_order;
    size_t buffer_size;
};

struct gs_attribute {
    int32 attribute;
    bigtime_t duration;
    float value;
    uint32 flags;
};

struct gs_attribute_info {
    int32 attribute;
    float granularity;
    float minimum;
    float maximum;
};

#endif  // _GAME_SOUND_DEFS_H
