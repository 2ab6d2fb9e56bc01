// The message dump's lines: digits by std::to_chars, which gives the text printf gives for the
// same conversion ("%d", "%x", "%g" as the general form with precision 6, "%.1f" as the fixed
// form with precision 1, nan, inf and -0 included).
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

template <typename T>
bool Read(const void* data, ssize_t size, T* value) {
    if (size != static_cast<ssize_t>(sizeof(T))) return false;
    memcpy(value, data, sizeof(T));
    return true;
}

}  // namespace

char* DumpWriter::Room(size_t size) {
    if (kSize - fUsed < size) Drain();
    return fBuffer + fUsed;
}

void DumpWriter::Drain() {
    if (fUsed > 0) fwrite(fBuffer, 1, fUsed, fOut);
    fUsed = 0;
}

void DumpWriter::Finish() {
    Drain();
    fflush(fOut);
}

void DumpWriter::Text(const char* text, size_t length) {
    // A long text (a field can hold megabytes) goes out in buffer-sized chunks.
    while (length > 0) {
        if (fUsed == kSize) Drain();
        const size_t part = std::min(length, kSize - fUsed);
        memcpy(fBuffer + fUsed, text, part);
        fUsed += part;
        text += part;
        length -= part;
    }
}

void DumpWriter::Text(const char* text) { Text(text, strlen(text)); }

void DumpWriter::Char(char c) {
    char* at = Room(1);
    *at = c;
    Advance(at + 1);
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

template <typename T>
void DumpWriter::Decimal(T value) {
    char* at = Room(kLongestPiece);
    Advance(std::to_chars(at, at + kLongestPiece, value).ptr);
}

void DumpWriter::HexNumber(uint32 value) {
    char* at = Room(kLongestPiece);
    Advance(std::to_chars(at, at + kLongestPiece, value, 16).ptr);
}

void DumpWriter::General(double value) {
    char* at = Room(kLongestPiece);
    Advance(std::to_chars(at, at + kLongestPiece, value, std::chars_format::general, 6).ptr);
}

// A float's largest value has 39 digits before the point: the piece holds any of them.
void DumpWriter::Fixed1(double value) {
    char* at = Room(kLongestPiece);
    Advance(std::to_chars(at, at + kLongestPiece, value, std::chars_format::fixed, 1).ptr);
}

// A four-character code in quotes, unprintable bytes as \xNN.
void DumpWriter::Code(uint32 code) {
    char* at = Room(2 + 4 * 4);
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
    Advance(at);
}

void DumpWriter::Hex(const void* data, ssize_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    char* at = Room(kMaxHexBytes * 3 + 4);
    for (ssize_t i = 0; i < size && i < kMaxHexBytes; i++) {
        if (i > 0) *at++ = ' ';
        *at++ = kHexDigits[bytes[i] >> 4];
        *at++ = kHexDigits[bytes[i] & 0xF];
    }
    if (size > kMaxHexBytes) {
        memcpy(at, " ...", 4);
        at += 4;
    }
    Advance(at);
}

void DumpWriter::MessageHead(uint32 what, int depth) {
    Indent(depth);
    Text("BMessage(", 9);
    Code(what);
    Text(") {\n", 4);
}

void DumpWriter::MessageTail(int depth) {
    Indent(depth);
    Text("}\n", 2);
}

void DumpWriter::ItemHead(const char* name, int32 index, type_code type, ssize_t size, int depth) {
    Indent(depth);
    Text(name);
    Char('[');
    Decimal(index);
    Text("], type = ", 10);
    Code(type);
    Text(", size = ", 9);
    Decimal(size);
    Text(": ", 2);
}

void DumpWriter::ItemValue(type_code type, const void* data, ssize_t size) {
    if (!Value(type, data, size)) Hex(data, size);
    Char('\n');
}

void DumpWriter::RefValue(const entry_ref& ref) {
    Text("entry_ref(device=", 17);
    Decimal(ref.device);
    Text(", directory=", 12);
    Decimal(ref.directory);
    Text(", name=\"", 8);
    if (ref.name != nullptr) Text(ref.name);
    Text("\")\n", 3);
}

// The value of one item; false when the bytes do not fit the type.
bool DumpWriter::Value(type_code type, const void* data, ssize_t size) {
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
    } v;
    switch (type) {
        case B_BOOL_TYPE:
            if (!Read(data, size, &v.u8)) return false;
            Text(v.u8 ? "true" : "false");
            return true;
        case B_INT8_TYPE:
            if (!Read(data, size, &v.i8)) return false;
            Decimal(static_cast<int>(v.i8));
            return true;
        case B_UINT8_TYPE:
            if (!Read(data, size, &v.u8)) return false;
            Decimal(static_cast<unsigned>(v.u8));
            return true;
        case B_INT16_TYPE:
            if (!Read(data, size, &v.i16)) return false;
            Decimal(static_cast<int>(v.i16));
            return true;
        case B_UINT16_TYPE:
            if (!Read(data, size, &v.u16)) return false;
            Decimal(static_cast<unsigned>(v.u16));
            return true;
        case B_INT32_TYPE:
        case B_UINT32_TYPE:
            // The same four bytes, in decimal as their type reads them, then in hex.
            if (!Read(data, size, &v.u32)) return false;
            if (type == B_INT32_TYPE) {
                Decimal(static_cast<int32>(v.u32));
            } else {
                Decimal(v.u32);
            }
            Text(" (0x", 4);
            HexNumber(v.u32);
            Char(')');
            return true;
        case B_INT64_TYPE:
            if (!Read(data, size, &v.i64)) return false;
            Decimal(v.i64);
            return true;
        case B_UINT64_TYPE:
            if (!Read(data, size, &v.u64)) return false;
            Decimal(v.u64);
            return true;
        case B_FLOAT_TYPE:
            if (!Read(data, size, &v.f)) return false;
            General(v.f);
            return true;
        case B_DOUBLE_TYPE:
            if (!Read(data, size, &v.d)) return false;
            General(v.d);
            return true;
        case B_POINT_TYPE: {
            BPoint point;
            if (!Read(data, size, &point)) return false;
            Text("BPoint(x:", 9);
            Fixed1(point.x);
            Text(", y:", 4);
            Fixed1(point.y);
            Char(')');
            return true;
        }
        case B_RECT_TYPE: {
            BRect rect;
            if (!Read(data, size, &rect)) return false;
            Text("BRect(l:", 8);
            Fixed1(rect.left);
            Text(", t:", 4);
            Fixed1(rect.top);
            Text(", r:", 4);
            Fixed1(rect.right);
            Text(", b:", 4);
            Fixed1(rect.bottom);
            Char(')');
            return true;
        }
        case B_STRING_TYPE: {
            const char* text = static_cast<const char*>(data);
            if (size < 1 || text[size - 1] != '\0') return false;
            // Up to the first zero, as the text reads.
            Char('"');
            Text(text, strlen(text));
            Char('"');
            return true;
        }
        default:
            return false;
    }
}

}  // namespace wisp_app
