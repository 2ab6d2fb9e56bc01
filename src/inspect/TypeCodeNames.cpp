// Names of field type codes and the escaped form of any four-character code.
#include <TypeConstants.h>
#include <wisp/Codes.h>

#include "inspect/InspectText.h"

thread_local char TypeCodeUnknown[20];

namespace {
// The texts as the system writes them: most end in a comma, a few in a comma and a blank,
// 'PATN' starts with a blank, 'ULLG' has no comma, the media parameter types name their code.
constexpr wisp::Named<uint32> kTypeNames[] = {
    {B_ANY_TYPE, "B_ANY_TYPE, "},
    {B_ATOM_TYPE, "B_ATOM_TYPE, "},
    {B_ATOMREF_TYPE, "B_ATOMREF_TYPE, "},
    {B_MEDIA_PARAMETER_TYPE, "B_MEDIA_PARAMETER_TYPE, BMCT"},
    {B_MEDIA_PARAMETER_WEB_TYPE, "B_MEDIA_PARAMETER_WEB_TYPE, BMCW"},
    {B_MEDIA_PARAMETER_GROUP_TYPE, "B_MEDIA_PARAMETER_GROUP_TYPE, BMCG"},
    {B_BOOL_TYPE, "B_BOOL_TYPE,"},
    {B_POINT_TYPE, "B_POINT_TYPE,"},
    {B_INT8_TYPE, "B_INT8_TYPE,"},
    {B_CHAR_TYPE, "B_CHAR_TYPE,"},
    {B_COLOR_8_BIT_TYPE, "B_COLOR_8_BIT_TYPE,"},
    {B_STRING_TYPE, "B_STRING_TYPE,"},
    {B_DOUBLE_TYPE, "B_DOUBLE_TYPE,"},
    {B_FLOAT_TYPE, "B_FLOAT_TYPE,"},
    {B_GRAYSCALE_8_BIT_TYPE, "B_GRAYSCALE_8_BIT_TYPE,"},
    {B_INT32_TYPE, "B_INT32_TYPE,"},
    {B_INT64_TYPE, "B_INT64_TYPE,"},
    {B_MIME_TYPE, "B_MIME_TYPE,"},
    {B_MIME_STRING_TYPE, "B_MIME_STRING_TYPE,"},
    {B_MESSAGE_TYPE, "B_MESSAGE_TYPE,"},
    {B_MESSENGER_TYPE, "B_MESSENGER_TYPE,"},
    {B_MONOCHROME_1_BIT_TYPE, "B_MONOCHROME_1_BIT_TYPE,"},
    {B_OBJECT_TYPE, "B_OBJECT_TYPE,"},
    {B_OFF_T_TYPE, "B_OFF_T_TYPE,"},
    {B_PATTERN_TYPE, " B_PATTERN_TYPE,"},
    {B_POINTER_TYPE, "B_POINTER_TYPE,"},
    {B_RECT_TYPE, "B_RECT_TYPE,"},
    {B_REF_TYPE, "B_REF_TYPE,"},
    {B_RGB_32_BIT_TYPE, "B_RGB_32_BIT_TYPE,"},
    {B_RGB_COLOR_TYPE, "B_RGB_COLOR_TYPE,"},
    {B_RAW_TYPE, "B_RAW_TYPE,"},
    {B_INT16_TYPE, "B_INT16_TYPE,"},
    {B_SIZE_T_TYPE, "B_SIZE_T_TYPE,"},
    {B_SSIZE_T_TYPE, "B_SSIZE_T_TYPE,"},
    {B_PROPERTY_INFO_TYPE, "B_PROPERTY_INFO_TYPE, "},
    {B_TIME_TYPE, "B_TIME_TYPE,"},
    {B_ASCII_TYPE, "B_ASCII_TYPE,"},
    {B_UINT8_TYPE, "B_UINT8_TYPE,"},
    {B_UINT16_TYPE, "B_UINT16_TYPE,"},
    {B_UINT32_TYPE, "B_UINT32_TYPE,"},
    {B_UINT64_TYPE, "B_UINT64_TYPE"},
};

// Bytes shown as \xNN: control characters, the backslash and everything from 0x80 up.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x5C || byte >= 0x80; }
}  // namespace

void getcode(unsigned long code, char* buffer) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char* out = buffer;
    *out++ = '\'';
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char byte = static_cast<unsigned char>(code >> shift);
        if (NeedsEscape(byte)) {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kDigits[byte >> 4];
            *out++ = kDigits[byte & 0xF];
        } else {
            *out++ = static_cast<char>(byte);
        }
    }
    *out++ = '\'';
    *out++ = ',';
    *out = '\0';
}

const char* GetTypeCode(unsigned long code) {
    static const wisp::HashedNames<uint32, sizeof(kTypeNames) / sizeof(kTypeNames[0])> names(
        kTypeNames);
    const char* name = names.Find(static_cast<uint32>(code));
    if (name != nullptr) return name;
    getcode(code, TypeCodeUnknown);
    return TypeCodeUnknown;
}
