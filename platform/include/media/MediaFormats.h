// BMediaFormats and the records that describe a format in each file family, and a codec.
#ifndef _MEDIA_FORMATS_H
#define _MEDIA_FORMATS_H

#include <SupportDefs.h>

// Plain records that identify a media format: media_format_description pairs a family number with
// a union of per-family records, and as the union does not record which member was written,
// readers must go by family.
struct GUID {
    uint8 data[16];
};

struct media_beos_description {
    uint32 format;
};

struct media_quicktime_description {
    uint32 codec;
    uint32 vendor;
};

struct media_avi_description {
    uint32 codec;
};

struct media_avr_description {
    uint32 id;
};

struct media_mpeg_description {
    uint32 id;
};

struct media_wav_description {
    uint32 codec;
};

struct media_aiff_description {
    uint32 codec;
};

struct media_misc_description {
    uint32 file_format;
    uint32 codec;
};

struct media_asf_description {
    GUID guid;
};

typedef struct _media_format_description {
    int32 family;
    union {
        media_beos_description beos;
        media_quicktime_description quicktime;
        media_avi_description avi;
        media_asf_description asf;
        media_mpeg_description mpeg;
        media_wav_description wav;
        media_aiff_description aiff;
        media_misc_description misc;
        media_avr_description avr;
        // Twelve 32-bit words make the union 48 bytes; the largest named member, asf, takes 16, so
        // a further description of up to 48 bytes leaves the size unchanged.
        uint32 _reserved_[12];
    } u;
} media_format_description;

struct media_codec_info {
    // Holds at most 95 characters plus the terminating null.
    char pretty_name[96];
    char short_name[32];
    int32 id;
    int32 sub_id;
};

class BMediaFormats {
public:
    BMediaFormats() {}
    virtual ~BMediaFormats() {}
};

#endif  // _MEDIA_FORMATS_H
