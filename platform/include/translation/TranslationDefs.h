// translator_info: what the translator roster tells about a translator and one of its formats.
#ifndef _TRANSLATION_DEFS_H
#define _TRANSLATION_DEFS_H

#include <SupportDefs.h>
#include <TranslationErrors.h>

#define B_MIME_STRING_LENGTH 251

typedef int32 translator_id;

struct translator_info {
    type_code type;
    translator_id translator;
    type_code group;
    float quality;
    float capability;
    char name[B_MIME_STRING_LENGTH];
    char MIME[B_MIME_STRING_LENGTH];
};

#endif  // _TRANSLATION_DEFS_H
