// The message inspector: a header row with the command code, then one row per item of every
// field, rendered by the field's type code; nested messages recursively, data that does not
// fit its type as a hex dump.
#include <Entry.h>
#include <Message.h>
#include <TypeConstants.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wisp/ApplicationKit.h>

#include <wisp/Codes.h>
#include <wisp/InspectUtility.h>

#include "core/TraceObjectFrame.h"
#include "inspect/MessageBuffers.h"
#include "inspect/InspectText.h"

const char* const spaces = "              ";
const long sl = 14;
thread_local char buf[1224];

namespace {

// The type-and-name column of a field, terminating zero included.
constexpr size_t kColumnSize = 1000;
// A nested message is dumped while the level of the message that holds it is at most this.
constexpr long kDeepestNestingLevel = 9;
// Strings with more bytes than this are dumped in hex instead of printed.
constexpr long kLongestPrintedString = 1999;
// Bytes per line of the dump of an item without a rendering of its own.
constexpr long kDumpWidth = 16;

// Formats one line into this thread's line buffer and appends it at once, so that a nested
// dump never finds the buffer in use. A line too long for the buffer (only possible with
// names of hundreds of characters) is cut short but still ends its line.
__attribute__((format(printf, 2, 3))) void AppendFormatted(BString& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(buf, sizeof(buf), format, arguments);
    va_end(arguments);
    if (length < 0) return;
    const size_t formatLength = strlen(format);
    if (static_cast<size_t>(length) >= sizeof(buf) && formatLength > 0 &&
        format[formatLength - 1] == '\n') {
        buf[sizeof(buf) - 2] = '\n';
    }
    out << buf;
}

// The blanks that bring a name to sl characters: a tail of spaces, empty for longer names.
const char* NameFill(const char* name) {
    const size_t length = strnlen(name, static_cast<size_t>(sl));
    return spaces + length;
}

// One item while its row is written.
struct Item {
    BString& out;
    const char* column;  // the field's type-and-name column
    long number;         // 1-based
    long count;          // of the field
    const void* data;
    long size;
};

template <typename T>
T Read(const void* data) {
    T value;
    memcpy(&value, data, sizeof(value));
    return value;
}

// The value lines, after the indentation and (except for doubles) the type column.
void WriteBool(const Item& item) {
    const uint8 byte = Read<uint8>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%s (%hi)\n", item.number, item.count,
                    item.size, byte ? "True" : "False", static_cast<short>(byte));
}

void WriteInt8(const Item& item) {
    const short value = Read<int8>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#hx (%hi)\n", item.number,
                    item.count, item.size, value, value);
}

void WriteUInt8(const Item& item) {
    const unsigned short value = Read<uint8>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#hx (%hu)\n", item.number,
                    item.count, item.size, value, value);
}

void WriteInt16(const Item& item) {
    const short value = Read<int16>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#hx (%hi)\n", item.number,
                    item.count, item.size, value, value);
}

void WriteUInt16(const Item& item) {
    const unsigned short value = Read<uint16>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#hx (%hu)\n", item.number,
                    item.count, item.size, value, value);
}

void WriteInt32(const Item& item) {
    const int32 value = Read<int32>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#x (%li)\n", item.number, item.count,
                    item.size, static_cast<unsigned int>(value), static_cast<long>(value));
}

void WriteUInt32(const Item& item) {
    const uint32 value = Read<uint32>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#x (%lu)\n", item.number, item.count,
                    item.size, static_cast<unsigned int>(value), static_cast<unsigned long>(value));
}

void WriteInt64(const Item& item) {
    const int64 value = Read<int64>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#llx (%lli)\n", item.number,
                    item.count, item.size, static_cast<unsigned long long>(value),
                    static_cast<long long>(value));
}

void WriteUInt64(const Item& item) {
    const uint64 value = Read<uint64>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#llx (%llu)\n", item.number,
                    item.count, item.size, static_cast<unsigned long long>(value),
                    static_cast<unsigned long long>(value));
}

void WriteFloat(const Item& item) {
    const long double value = Read<float>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%.4Lf\n", item.number, item.count,
                    item.size, value);
}

// The one line that carries the type column as its own first value.
void WriteDouble(const Item& item) {
    const long double value = Read<double>(item.data);
    AppendFormatted(item.out, "%s[%li of %li], size=%2li, value=%.8Lf\n", item.column, item.number,
                    item.count, item.size, value);
}

void WriteRect(const Item& item) {
    float sides[4];  // left, top, right, bottom, as stored
    memcpy(sides, item.data, sizeof(sides));
    AppendFormatted(item.out, "[%li of %li], size=%2li, L=%.4f, T=%.4f, R=%.4f, B=%.4f\n",
                    item.number, item.count, item.size, sides[0], sides[1], sides[2], sides[3]);
}

void WritePoint(const Item& item) {
    float coordinates[2];  // x, y
    memcpy(coordinates, item.data, sizeof(coordinates));
    AppendFormatted(item.out, "[%li of %li], size=%2li, X=%f, Y=%f\n", item.number, item.count,
                    item.size, coordinates[0], coordinates[1]);
}

// The whole pointer value, all its digits on a 64-bit system.
void WritePointer(const Item& item) {
    const uintptr_t value = Read<uintptr_t>(item.data);
    AppendFormatted(item.out, "[%li of %li], size=%2li, value=%#lx\n", item.number, item.count,
                    item.size, static_cast<unsigned long>(value));
}

// The characters up to the first zero byte, never beyond the item.
void WriteString(const Item& item) {
    AppendFormatted(item.out, "[%li of %li], size=%2li, ", item.number, item.count, item.size);
    const char* text = static_cast<const char*>(item.data);
    item.out.Append(text, static_cast<int32>(strnlen(text, static_cast<size_t>(item.size))));
    item.out << "\n";
}

enum class Column { kBeforeLine, kInLine };
enum class MismatchLine { kWithExpectedSize, kPlain, kTooLongString };

// The types with a rendering of their own: the sizes shown as values, the value line, the
// line for other sizes and the width of the hex dump that follows it.
struct TypedRendering {
    type_code type;
    long smallestSize;
    long largestSize;
    void (*writeValue)(const Item& item);
    Column column;
    MismatchLine mismatch;
    long dumpWidth;
};

constexpr long kPointerSize = static_cast<long>(sizeof(void*));

constexpr TypedRendering kTypedRenderings[] = {
    {B_BOOL_TYPE, 1, 1, WriteBool, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 1},
    {B_INT8_TYPE, 1, 1, WriteInt8, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 1},
    {B_UINT8_TYPE, 1, 1, WriteUInt8, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 1},
    {B_INT16_TYPE, 2, 2, WriteInt16, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 2},
    {B_UINT16_TYPE, 2, 2, WriteUInt16, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 2},
    {B_INT32_TYPE, 4, 4, WriteInt32, Column::kBeforeLine, MismatchLine::kPlain, 4},
    {B_UINT32_TYPE, 4, 4, WriteUInt32, Column::kBeforeLine, MismatchLine::kPlain, 4},
    {B_INT64_TYPE, 8, 8, WriteInt64, Column::kBeforeLine, MismatchLine::kPlain, 8},
    {B_UINT64_TYPE, 8, 8, WriteUInt64, Column::kBeforeLine, MismatchLine::kPlain, 8},
    {B_FLOAT_TYPE, 4, 4, WriteFloat, Column::kBeforeLine, MismatchLine::kPlain, 4},
    {B_DOUBLE_TYPE, 8, 8, WriteDouble, Column::kInLine, MismatchLine::kPlain, 8},
    {B_RECT_TYPE, 16, 16, WriteRect, Column::kBeforeLine, MismatchLine::kPlain, 16},
    {B_POINT_TYPE, 8, 8, WritePoint, Column::kBeforeLine, MismatchLine::kPlain, 8},
    {B_POINTER_TYPE, kPointerSize, kPointerSize, WritePointer, Column::kBeforeLine,
     MismatchLine::kPlain, 4},
    {B_STRING_TYPE, 0, kLongestPrintedString, WriteString, Column::kBeforeLine,
     MismatchLine::kTooLongString, 16},
};

const TypedRendering* FindRendering(type_code type) {
    for (const TypedRendering& rendering : kTypedRenderings) {
        if (rendering.type == type) return &rendering;
    }
    return nullptr;
}

// The state of one call: where its rows go, the field being written, and the locals that
// receive references and nested messages.
struct MessageDump {
    MessageDump(BString& out, const BMessage& message, long level, const BString& indentation)
        : out(out), message(message), level(level), indentation(indentation) {}

    BString& out;
    const BMessage& message;
    long level;           // of the header line
    BString indentation;  // of the item lines, one unit deeper
    char column[kColumnSize] = "";
    const char* fieldName = "";
    type_code fieldType = 0;
    long itemCount = 0;
    ssize_t lastSize = 0;  // the byte count of this call's last data lookup
    BMessage nested;
    entry_ref ref;
};

void BeginField(MessageDump& dump, const char* name, type_code type, long count) {
    dump.fieldName = name;
    dump.fieldType = type;
    dump.itemCount = count;
    snprintf(dump.column, sizeof(dump.column), "%-18s (%s),%s ", GetTypeCode(type), name,
             NameFill(name));
}

// A lookup that failed for an item that the field list reported.
void AppendLookupFailure(MessageDump& dump, long number, status_t status) {
    dump.out << dump.indentation << dump.column;
    AppendFormatted(
        dump.out, "[%li of %li], INTERNAL DATA FORMAT WAS BAD, FINDDATA RETURNED %li, %2li\n",
        number - 1, dump.itemCount, static_cast<long>(status), static_cast<long>(dump.lastSize));
}

void AppendMismatch(MessageDump& dump, const TypedRendering& rendering, long number) {
    const long size = static_cast<long>(dump.lastSize);
    switch (rendering.mismatch) {
        case MismatchLine::kWithExpectedSize:
            AppendFormatted(dump.out,
                            "[%li of %li], size=%2li, SIZE DIDN'T MATCH DATA TYPE SIZE OF %li, "
                            "DISPLAY HEX DUMP:\n",
                            number, dump.itemCount, size, rendering.largestSize);
            break;
        case MismatchLine::kPlain:
            AppendFormatted(dump.out,
                            "[%li of %li], size=%2li, SIZE DIDN'T MATCH DATA TYPE, DISPLAY HEX "
                            "DUMP\n",
                            number, dump.itemCount, size);
            break;
        case MismatchLine::kTooLongString:
            AppendFormatted(dump.out, "[%li of %li], size=%2li, DISPLAY HEX DUMP:\n", number,
                            dump.itemCount, size);
            break;
    }
}

void AppendTypedItem(MessageDump& dump, const TypedRendering& rendering, long number) {
    const void* data = nullptr;
    const status_t status =
        dump.message.FindData(dump.fieldName, dump.fieldType, number - 1, &data, &dump.lastSize);
    if (status != B_OK) {
        AppendLookupFailure(dump, number, status);
        return;
    }
    const long size = static_cast<long>(dump.lastSize);
    dump.out << dump.indentation;
    if (size < rendering.smallestSize || size > rendering.largestSize) {
        dump.out << dump.column;
        AppendMismatch(dump, rendering, number);
        HexDump(data, size, dump.out, dump.indentation, rendering.dumpWidth);
        return;
    }
    if (rendering.column == Column::kBeforeLine) dump.out << dump.column;
    rendering.writeValue(Item{dump.out, dump.column, number, dump.itemCount, data, size});
}

void AppendRefItem(MessageDump& dump, long number) {
    const status_t status = dump.message.FindRef(dump.fieldName, number - 1, &dump.ref);
    if (status != B_OK) {
        AppendLookupFailure(dump, number, status);
        return;
    }
    dump.out << dump.indentation << dump.column;
    AppendFormatted(dump.out, "[%li of %li], device=%li, directory=%lli, name='%s'\n", number,
                    dump.itemCount, static_cast<long>(dump.ref.device),
                    static_cast<long long>(dump.ref.directory), dump.ref.name ? dump.ref.name : "");
}

void AppendMessageItem(MessageDump& dump, long number) {
    const status_t status = dump.message.FindMessage(dump.fieldName, number - 1, &dump.nested);
    if (status != B_OK) {
        AppendLookupFailure(dump, number, status);
        return;
    }
    if (dump.level > kDeepestNestingLevel) {
        dump.out << dump.indentation << dump.column;
        AppendFormatted(dump.out,
                        "[%li of %li], MAX NUMBER OF NESTED LEVELS OF BMESSAGES ARE PRINTED\n",
                        number, dump.itemCount);
        return;
    }
    // The nested header stands in this message's item column.
    Inspect_BMessage(dump.out, &dump.nested, dump.level + 1, dump.fieldName, number,
                     dump.itemCount);
}

// Any type without a rendering of its own: its size and its bytes in hex.
void AppendOtherItem(MessageDump& dump, long number) {
    const void* data = nullptr;
    const status_t status =
        dump.message.FindData(dump.fieldName, dump.fieldType, number - 1, &data, &dump.lastSize);
    dump.out << dump.indentation;
    if (status != B_OK) {
        dump.out << "type was invalid[" << static_cast<long>(status) << "] for name '"
                 << dump.fieldName << "' and index " << number - 1 << "\n";
        return;
    }
    const long size = static_cast<long>(dump.lastSize);
    AppendFormatted(dump.out, "%s[%li of %li], size=%2li\n", dump.column, number, dump.itemCount,
                    size);
    HexDump(data, size, dump.out, dump.indentation, kDumpWidth);
}

void AppendItem(MessageDump& dump, long number) {
    if (const TypedRendering* rendering = FindRendering(dump.fieldType)) {
        AppendTypedItem(dump, *rendering, number);
    } else if (dump.fieldType == B_REF_TYPE) {
        AppendRefItem(dump, number);
    } else if (dump.fieldType == B_MESSAGE_TYPE) {
        AppendMessageItem(dump, number);
    } else {
        AppendOtherItem(dump, number);
    }
}

}  // namespace

void Inspect_BMessage(BString& out, const BMessage* message, long indent, const char* name,
                      long index, long count) {
    BString indentation = wisp::Indentation(indent);
    if (message == nullptr) {
        out << indentation << "The BMessage was NULL\n";
        return;
    }
    if (name == nullptr) name = "";
    out << indentation;
    AppendFormatted(out, "%-18s (%s),%s [%li of %li], what=%s\n", "B_MESSAGE_TYPE,", name,
                    NameFill(name), index, count, GetCommandCode(message->what));

    // Items, and the headers of nested messages, stand one unit deeper.
    indentation << g_pIndentation;
    MessageDump dump(out, *message, indent, indentation);
    char* fieldName = nullptr;
    type_code type = 0;
    int32 itemCount = 0;
    for (int32 field = 0;
         message->GetInfo(B_ANY_TYPE, field, &fieldName, &type, &itemCount) == B_OK; field++) {
        BeginField(dump, fieldName, type, itemCount);
        for (long number = 1; number <= itemCount; number++) AppendItem(dump, number);
    }
}

WISP_DEFINE_TRACE_OBJECT(BMessage*, "Inspecting a BMessage:\n\n", Inspect_BMessage, 0, "", 1, 1)
