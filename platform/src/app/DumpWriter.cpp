// The message dump's lines: digits by std::to_chars, which gives the text printf gives for the
// same conversion ("%d", "%x", "%g" as the general form with precision 6, "%.1f" as the fixed
// form with precision 1, nan, inf and -0 included). The bounded parts of a line are written
// through a local pointer into room reserved once, so that no store has to reload the fill
// count.
#include "app/DumpWriter.h"

#include <Entry.h>
#include <Rect.h>
#include <string.h>

#include <algorithm>
#include <charconv>

namespace wisp_app {

namespace {

constexpr ssize_t kMaxHexBytes = 32;
constexpr char kHexDigits[] = "0123456789abcdef";
// Room enough for any number that to_chars writes here.
constexpr size_t kNumberRoom = 64;

template <typename T>
bool Read(const void* data, ssize_t size, T* value) {
    if (size != static_cast<ssize_t>(sizeof(T))) return false;
    memcpy(value, data, sizeof(T));
    return true;
}

template <size_t N>
char* Put(char* at, const char (&text)[N]) {
    memcpy(at, text, N - 1);
    return at + N - 1;
}

template <typename T>
char* PutDecimal(char* at, T value) {
    return std::to_chars(at, at + kNumberRoom, value).ptr;
}

char* PutHexNumber(char* at, uint32 value) {
    return std::to_chars(at, at + kNumberRoom, value, 16).ptr;
}

char* PutGeneral(char* at, double value) {
    return std::to_chars(at, at + kNumberRoom, value, std::chars_format::general, 6).ptr;
}

char* PutFixed1(char* at, double value) {
    return std::to_chars(at, at + kNumberRoom, value, std::chars_format::fixed, 1).ptr;
}

// A four-character code in quotes, unprintable bytes as \xNN.
char* PutCode(char* at, uint32 code) {
    *at++ = '\'';
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = static_cast<unsigned char>(code >> shift);
        if (c >= 0x20 && c < 0x7F) {
            *at++ = static_cast<char>(c);
        } else {
            *at++ = '\\';
            *at++ = 'x';
            *at++ = kHexDigits[c >> 4];
            *at++ = kHexDigits[c & 0xF];
        }
    }
    *at++ = '\'';
    return at;
}

// The first bytes in hex, " ..." after them when there are more. Each byte is stored as "hh "
// in one four-byte store that the next one overlaps; the space after the last is cut.
char* PutHex(char* at, const void* data, ssize_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const ssize_t shown = std::min(size, kMaxHexBytes);
    for (ssize_t i = 0; i < shown; i++) {
        const char triple[4] = {kHexDigits[bytes[i] >> 4], kHexDigits[bytes[i] & 0xF], ' ', 0};
        memcpy(at, triple, 4);
        at += 3;
    }
    if (shown > 0) at--;
    if (size > kMaxHexBytes) at = Put(at, " ...");
    return at;
}

}  // namespace

void DumpWriter::Drain() {
    if (fUsed > 0) fwrite(fBuffer, 1, fUsed, fOut);
    fUsed = 0;
}

void DumpWriter::Finish() {
    Drain();
    fflush(fOut);
}

void DumpWriter::LongText(const char* text, size_t length) {
    while (length > 0) {
        if (fUsed == kSize) Drain();
        const size_t part = std::min(length, kSize - fUsed);
        memcpy(fBuffer + fUsed, text, part);
        fUsed += part;
        text += part;
        length -= part;
    }
}

void DumpWriter::Indent(int depth) {
    size_t spaces = depth > 0 ? static_cast<size_t>(depth) * 4 : 0;
    while (spaces > 0) {
        const size_t part = std::min(spaces, kLongestPiece);
        char* at = Room(part);
        memset(at, ' ', part);
        Advance(at + part);
        spaces -= part;
    }
}

void DumpWriter::MessageHead(uint32 what, int depth) {
    Indent(depth);
    char* at = Room(kLongestPiece);
    at = Put(at, "BMessage(");
    at = PutCode(at, what);
    Advance(Put(at, ") {\n"));
}

void DumpWriter::MessageTail(int depth) {
    Indent(depth);
    Text("}\n", 2);
}

void DumpWriter::ItemHead(const char* name, int32 index, type_code type, ssize_t size, int depth) {
    Indent(depth);
    Text(name);
    char* at = Room(kLongestPiece);
    *at++ = '[';
    at = PutDecimal(at, index);
    at = Put(at, "], type = ");
    at = PutCode(at, type);
    at = Put(at, ", size = ");
    at = PutDecimal(at, size);
    Advance(Put(at, ": "));
}

void DumpWriter::ItemValue(type_code type, const void* data, ssize_t size) {
    if (!Value(type, data, size)) Advance(PutHex(Room(kLongestPiece), data, size));
    Char('\n');
}

void DumpWriter::RefValue(const entry_ref& ref) {
    char* at = Room(kLongestPiece);
    at = Put(at, "entry_ref(device=");
    at = PutDecimal(at, ref.device);
    at = Put(at, ", directory=");
    at = PutDecimal(at, ref.directory);
    Advance(Put(at, ", name=\""));
    if (ref.name != nullptr) Text(ref.name);
    Text("\")\n", 3);
}

// The value of one item; false when the bytes do not fit the type.
bool DumpWriter::Value(type_code type, const void* data, ssize_t size) {
    if (type == B_STRING_TYPE) {
        const char* text = static_cast<const char*>(data);
        if (size < 1 || text[size - 1] != '\0') return false;
        // Up to the first zero, as the text reads.
        Char('"');
        Text(text, strlen(text));
        Char('"');
        return true;
    }
    union {
        int8 i8;
        uint8 u8;
        int16 i16;
        uint16 u16;
        int32 i32;
        uint32 u32;
        int64 i64;
        uint64 u64;
        float f;
        double d;
        float point[2];  // x, y
        float rect[4];   // left, top, right, bottom
    } v;
    static_assert(sizeof(v.point) == sizeof(BPoint) && sizeof(v.rect) == sizeof(BRect));
    char* at = Room(kLongestPiece);
    switch (type) {
        case B_BOOL_TYPE:
            if (!Read(data, size, &v.u8)) return false;
            at = v.u8 ? Put(at, "true") : Put(at, "false");
            break;
        case B_INT8_TYPE:
            if (!Read(data, size, &v.i8)) return false;
            at = PutDecimal(at, static_cast<int>(v.i8));
            break;
        case B_UINT8_TYPE:
            if (!Read(data, size, &v.u8)) return false;
            at = PutDecimal(at, static_cast<unsigned>(v.u8));
            break;
        case B_INT16_TYPE:
            if (!Read(data, size, &v.i16)) return false;
            at = PutDecimal(at, static_cast<int>(v.i16));
            break;
        case B_UINT16_TYPE:
            if (!Read(data, size, &v.u16)) return false;
            at = PutDecimal(at, static_cast<unsigned>(v.u16));
            break;
        case B_INT32_TYPE:
        case B_UINT32_TYPE:
            // The same four bytes, in decimal as their type reads them, then in hex.
            if (!Read(data, size, &v.u32)) return false;
            at = type == B_INT32_TYPE ? PutDecimal(at, static_cast<int32>(v.u32))
                                      : PutDecimal(at, v.u32);
            at = Put(at, " (0x");
            at = PutHexNumber(at, v.u32);
            *at++ = ')';
            break;
        case B_INT64_TYPE:
            if (!Read(data, size, &v.i64)) return false;
            at = PutDecimal(at, v.i64);
            break;
        case B_UINT64_TYPE:
            if (!Read(data, size, &v.u64)) return false;
            at = PutDecimal(at, v.u64);
            break;
        case B_FLOAT_TYPE:
            if (!Read(data, size, &v.f)) return false;
            at = PutGeneral(at, v.f);
            break;
        case B_DOUBLE_TYPE:
            if (!Read(data, size, &v.d)) return false;
            at = PutGeneral(at, v.d);
            break;
        case B_POINT_TYPE:
            if (!Read(data, size, &v.point)) return false;
            at = Put(at, "BPoint(x:");
            at = PutFixed1(at, v.point[0]);
            at = Put(at, ", y:");
            at = PutFixed1(at, v.point[1]);
            *at++ = ')';
            break;
        case B_RECT_TYPE:
            if (!Read(data, size, &v.rect)) return false;
            at = Put(at, "BRect(l:");
            at = PutFixed1(at, v.rect[0]);
            at = Put(at, ", t:");
            at = PutFixed1(at, v.rect[1]);
            at = Put(at, ", r:");
            at = PutFixed1(at, v.rect[2]);
            at = Put(at, ", b:");
            at = PutFixed1(at, v.rect[3]);
            *at++ = ')';
            break;
        default:
            return false;
    }
    Advance(at);
    return true;
}

}  // namespace wisp_app
