// The translation kit's format groups and the headers of its standard data formats.
#ifndef _TRANSLATOR_FORMATS_H
#define _TRANSLATOR_FORMATS_H

#include <Rect.h>
#include <SupportDefs.h>
#include <TranslationDefs.h>

// Names the data groups and lays out the records that describe data in translation. GCC and Clang
// pack a four-character constant with its first character in the highest byte, so 'bits' is
// 0x62697473, which fits a type_code. The stream, text and style headers all start with the same
// record header, so its magic and two sizes can be read before the rest.
enum TranslatorGroups {
    B_TRANSLATOR_BITMAP = 'bits',
    B_TRANSLATOR_PICTURE = 'pict',
    B_TRANSLATOR_SOUND = 'nois',
    B_TRANSLATOR_TEXT = 'TEXT',
    B_TRANSLATOR_MIDI = 'midi',
    B_TRANSLATOR_MEDIA = 'mhi!',
    B_TRANSLATOR_NONE = 'none',
    B_TRANSLATOR_ANY_TYPE = 0
};

struct translation_format {
    type_code type;
    type_code group;
    float quality;
    float capability;
    char MIME[B_MIME_STRING_LENGTH];
    char name[B_MIME_STRING_LENGTH];
};

struct TranslatorBitmap {
    uint32 magic;
    BRect bounds;
    uint32 rowBytes;
    uint32 colors;
    uint32 dataSize;
};

struct TranslatorSound {
    uint32 magic;
    uint32 channels;
    float sampleFreq;
    uint32 numFrames;
};

struct TranslatorStyledTextRecordHeader {
    uint32 magic;
    uint32 header_size;
    uint32 data_size;
};

struct TranslatorStyledTextStreamHeader {
    TranslatorStyledTextRecordHeader header;
    int32 version;
};

struct TranslatorStyledTextTextHeader {
    TranslatorStyledTextRecordHeader header;
    int32 charset;
};

struct TranslatorStyledTextStyleHeader {
    TranslatorStyledTextRecordHeader header;
    uint32 apply_offset;
    uint32 apply_length;
};

#endif  // _TRANSLATOR_FORMATS_H
