// BMessage::PrintToStream: one line per item, typed values shown as values, the rest in hex.
#include <Entry.h>
#include <Message.h>
#include <Rect.h>

#include <stdio.h>
#include <string.h>

namespace {

constexpr ssize_t kMaxHexBytes = 32;
// Deeper messages are shown as "..." so that a hostile nesting cannot exhaust the stack.
constexpr int kMaxDepth = 32;

void PrintCode(FILE* out, uint32 code) {
    fputc('\'', out);
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = static_cast<unsigned char>(code >> shift);
        if (c >= 0x20 && c < 0x7F) {
            fputc(c, out);
        } else {
            fprintf(out, "\\x%02x", c);
        }
    }
    fputc('\'', out);
}

void PrintHex(FILE* out, const void* data, ssize_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (ssize_t i = 0; i < size && i < kMaxHexBytes; i++) fprintf(out, "%s%02x", i ? " " : "", bytes[i]);
    if (size > kMaxHexBytes) fprintf(out, " ...");
}

template <typename T>
bool Read(const void* data, ssize_t size, T* value) {
    if (size != static_cast<ssize_t>(sizeof(T))) return false;
    memcpy(value, data, sizeof(T));
    return true;
}

// Prints the value of one item; false when the bytes do not fit the type.
bool PrintValue(FILE* out, type_code type, const void* data, ssize_t size) {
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
        float rect[4];
    } v;
    switch (type) {
        case B_BOOL_TYPE:
            return Read(data, size, &v.u8) && fprintf(out, "%s", v.u8 ? "true" : "false") > 0;
        case B_INT8_TYPE:
            return Read(data, size, &v.i8) && fprintf(out, "%d", v.i8) > 0;
        case B_UINT8_TYPE:
            return Read(data, size, &v.u8) && fprintf(out, "%u", v.u8) > 0;
        case B_INT16_TYPE:
            return Read(data, size, &v.i16) && fprintf(out, "%d", v.i16) > 0;
        case B_UINT16_TYPE:
            return Read(data, size, &v.u16) && fprintf(out, "%u", v.u16) > 0;
        case B_INT32_TYPE:
            return Read(data, size, &v.i32) && fprintf(out, "%d (0x%x)", v.i32, v.i32) > 0;
        case B_UINT32_TYPE:
            return Read(data, size, &v.u32) && fprintf(out, "%u (0x%x)", v.u32, v.u32) > 0;
        case B_INT64_TYPE:
            return Read(data, size, &v.i64) && fprintf(out, "%lld", (long long)v.i64) > 0;
        case B_UINT64_TYPE:
            return Read(data, size, &v.u64) && fprintf(out, "%llu", (unsigned long long)v.u64) > 0;
        case B_FLOAT_TYPE:
            return Read(data, size, &v.f) && fprintf(out, "%g", v.f) > 0;
        case B_DOUBLE_TYPE:
            return Read(data, size, &v.d) && fprintf(out, "%g", v.d) > 0;
        case B_POINT_TYPE: {
            BPoint point;
            if (!Read(data, size, &point)) return false;
            fprintf(out, "BPoint(x:%.1f, y:%.1f)", point.x, point.y);
            return true;
        }
        case B_RECT_TYPE: {
            BRect rect;
            if (!Read(data, size, &rect)) return false;
            fprintf(out, "BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)", rect.left, rect.top, rect.right,
                    rect.bottom);
            return true;
        }
        case B_STRING_TYPE:
            if (size < 1 || static_cast<const char*>(data)[size - 1] != '\0') return false;
            fprintf(out, "\"%s\"", static_cast<const char*>(data));
            return true;
        default:
            return false;
    }
}

void PrintMessage(FILE* out, const BMessage& message, int depth) {
    fprintf(out, "%*sBMessage(", depth * 4, "");
    PrintCode(out, message.what);
    fprintf(out, ") {\n");
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        for (int32 index = 0; index < count; index++) {
            const void* data = nullptr;
            ssize_t size = 0;
            if (message.FindData(name, type, index, &data, &size) != B_OK) continue;
            fprintf(out, "%*s%s[%d], type = ", (depth + 1) * 4, "", name, index);
            PrintCode(out, type);
            fprintf(out, ", size = %zd: ", size);
            BMessage nested;
            entry_ref ref;
            if (type == B_MESSAGE_TYPE && depth >= kMaxDepth) {
                fprintf(out, "...\n");
                continue;
            }
            if (type == B_MESSAGE_TYPE && message.FindMessage(name, index, &nested) == B_OK) {
                fputc('\n', out);
                PrintMessage(out, nested, depth + 2);
                continue;
            }
            if (type == B_REF_TYPE && message.FindRef(name, index, &ref) == B_OK) {
                fprintf(out, "entry_ref(device=%d, directory=%lld, name=\"%s\")", ref.device,
                        (long long)ref.directory, ref.name ? ref.name : "");
            } else if (!PrintValue(out, type, data, size)) {
                PrintHex(out, data, size);
            }
            fputc('\n', out);
        }
    }
    fprintf(out, "%*s}\n", depth * 4, "");
}

}  // namespace

void BMessage::PrintToStream() const {
    PrintMessage(stdout, *this, 0);
    fflush(stdout);
}
