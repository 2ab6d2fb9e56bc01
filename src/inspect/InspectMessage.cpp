// The message inspector: a header row with the command code, then one row per item of every
// field, rendered by the field's type code; nested messages recursively, data that does not
// fit its type as a hex dump.
#include <Entry.h>
#include <Message.h>
#include <TypeConstants.h>
#include <stdint.h>
#include <string.h>
#include <wisp/ApplicationKit.h>
#include <wisp/Codes.h>
#include <wisp/InspectUtility.h>

#include <optional>
#include <type_traits>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"
#include "inspect/LineWriter.h"
#include "inspect/MessageBuffers.h"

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
// The length of most item rows, and the most that is reserved for them ahead: a thread keeps
// its trace's text from one object trace to the next, and fields without items have no rows.
constexpr int64 kTypicalRowLength = 96;
constexpr int64 kLargestReservation = 1 << 20;
// The text of a message of so few fields grows a few times at most (an object trace's text
// has usually grown to it before), so no room is made ahead.
constexpr int32 kFieldsWithoutReservation = 16;

// A line of a dump, built in this thread's line buffer and appended at once, so that a nested
// dump never finds the buffer in use. A line too long for the buffer (only possible with names
// of hundreds of characters) is cut short but still ends its line, as snprintf there would.
wisp::LineWriter LineBuffer() { return wisp::LineWriter(buf, sizeof(buf)); }

// How many blanks of spaces bring a name of this length to sl characters: none for longer
// names.
size_t NameFillLength(size_t nameLength) {
    const size_t width = static_cast<size_t>(sl);
    return nameLength < width ? width - nameLength : 0;
}

// One item while its row is written.
struct Item {
    BString& out;
    wisp::LineWriter& line;  // the dump's, empty
    const char* column;      // the field's type-and-name column
    size_t columnLength;
    long number;  // 1-based
    long count;   // of the field
    const void* data;
    long size;
};

template <typename T>
T Read(const void* data) {
    T value;
    memcpy(&value, data, sizeof(value));
    return value;
}

// "[number of count]", the start of every item's text.
wisp::LineWriter& Position(wisp::LineWriter& line, long number, long count) {
    if (number >= 0 && number < 10 && count >= 0 && count < 10) {  // most items: one piece
        const char text[] = {'[', static_cast<char>('0' + number), ' ', 'o', 'f',
                             ' ', static_cast<char>('0' + count),  ']'};
        return line.Text(text, sizeof(text));
    }
    return line.Text("[").Signed(number).Text(" of ").Signed(count).Text("]");
}

// "[number of count], size=SS, " with the size in two columns at least.
wisp::LineWriter& PositionAndSize(wisp::LineWriter& line, const Item& item) {
    return Position(line, item.number, item.count)
        .Text(", size=")
        .SignedWidth2(item.size)
        .Text(", ");
}

// "value=0x.. (decimal)\n": the hex of the value as its unsigned type, then its own decimal.
template <typename Unsigned, typename Decimal>
void WriteHexAndDecimal(const Item& item, Unsigned hex, Decimal decimal) {
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item).Text("value=").AlternateHex(hex).Text(" (");
    if (std::is_signed<Decimal>::value) {
        line.Signed(static_cast<long long>(decimal));
    } else {
        line.Unsigned(static_cast<unsigned long long>(decimal));
    }
    line.Text(")").EndLine().AppendTo(item.out);
}

// The value lines, after the indentation and (except for doubles) the type column.
void WriteBool(const Item& item) {
    const uint8 byte = Read<uint8>(item.data);
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item)
        .Text(byte ? "value=True (" : "value=False (")
        .Signed(byte)
        .Text(")")
        .EndLine()
        .AppendTo(item.out);
}

// The 8- and 16-bit values go through a short, as their hex is that of an unsigned short.
void WriteInt8(const Item& item) {
    const short value = Read<int8>(item.data);
    WriteHexAndDecimal(item, static_cast<unsigned short>(value), value);
}

void WriteUInt8(const Item& item) {
    const unsigned short value = Read<uint8>(item.data);
    WriteHexAndDecimal(item, value, value);
}

void WriteInt16(const Item& item) {
    const short value = Read<int16>(item.data);
    WriteHexAndDecimal(item, static_cast<unsigned short>(value), value);
}

void WriteUInt16(const Item& item) {
    const unsigned short value = Read<uint16>(item.data);
    WriteHexAndDecimal(item, value, value);
}

void WriteInt32(const Item& item) {
    const int32 value = Read<int32>(item.data);
    WriteHexAndDecimal(item, static_cast<unsigned int>(value), static_cast<long>(value));
}

void WriteUInt32(const Item& item) {
    const uint32 value = Read<uint32>(item.data);
    WriteHexAndDecimal(item, static_cast<unsigned int>(value), static_cast<unsigned long>(value));
}

void WriteInt64(const Item& item) {
    const int64 value = Read<int64>(item.data);
    WriteHexAndDecimal(item, static_cast<unsigned long long>(value), static_cast<long long>(value));
}

void WriteUInt64(const Item& item) {
    const uint64 value = Read<uint64>(item.data);
    WriteHexAndDecimal(item, static_cast<unsigned long long>(value),
                       static_cast<unsigned long long>(value));
}

// Floating-point values are widened exactly, so their decimals are those of the stored value.
void WriteFloat(const Item& item) {
    const double value = Read<float>(item.data);
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item).Text("value=").Fixed(value, 4).EndLine().AppendTo(item.out);
}

// The one line that carries the type column as its own first value.
void WriteDouble(const Item& item) {
    const double value = Read<double>(item.data);
    wisp::LineWriter& line = item.line;
    line.Text(item.column, item.columnLength);
    PositionAndSize(line, item).Text("value=").Fixed(value, 8).EndLine().AppendTo(item.out);
}

void WriteRect(const Item& item) {
    float sides[4];  // left, top, right, bottom, as stored
    memcpy(sides, item.data, sizeof(sides));
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item)
        .Text("L=")
        .Fixed(sides[0], 4)
        .Text(", T=")
        .Fixed(sides[1], 4)
        .Text(", R=")
        .Fixed(sides[2], 4)
        .Text(", B=")
        .Fixed(sides[3], 4)
        .EndLine()
        .AppendTo(item.out);
}

void WritePoint(const Item& item) {
    float coordinates[2];  // x, y
    memcpy(coordinates, item.data, sizeof(coordinates));
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item)
        .Text("X=")
        .Fixed(coordinates[0], 6)
        .Text(", Y=")
        .Fixed(coordinates[1], 6)
        .EndLine()
        .AppendTo(item.out);
}

// The whole pointer value, all its digits on a 64-bit system.
void WritePointer(const Item& item) {
    const uintptr_t value = Read<uintptr_t>(item.data);
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item).Text("value=").AlternateHex(value).EndLine().AppendTo(item.out);
}

// The characters up to the first zero byte, never beyond the item.
void WriteString(const Item& item) {
    wisp::LineWriter& line = item.line;
    PositionAndSize(line, item).AppendTo(item.out);
    const char* text = static_cast<const char*>(item.data);
    item.out.Append(text, static_cast<int32>(strnlen(text, static_cast<size_t>(item.size))));
    item.out.Append("\n", 1);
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

// The most common types first: a field's rendering is found by a linear search.
constexpr TypedRendering kTypedRenderings[] = {
    {B_STRING_TYPE, 0, kLongestPrintedString, WriteString, Column::kBeforeLine,
     MismatchLine::kTooLongString, 16},
    {B_INT32_TYPE, 4, 4, WriteInt32, Column::kBeforeLine, MismatchLine::kPlain, 4},
    {B_BOOL_TYPE, 1, 1, WriteBool, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 1},
    {B_INT8_TYPE, 1, 1, WriteInt8, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 1},
    {B_UINT8_TYPE, 1, 1, WriteUInt8, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 1},
    {B_INT16_TYPE, 2, 2, WriteInt16, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 2},
    {B_UINT16_TYPE, 2, 2, WriteUInt16, Column::kBeforeLine, MismatchLine::kWithExpectedSize, 2},
    {B_UINT32_TYPE, 4, 4, WriteUInt32, Column::kBeforeLine, MismatchLine::kPlain, 4},
    {B_INT64_TYPE, 8, 8, WriteInt64, Column::kBeforeLine, MismatchLine::kPlain, 8},
    {B_UINT64_TYPE, 8, 8, WriteUInt64, Column::kBeforeLine, MismatchLine::kPlain, 8},
    {B_FLOAT_TYPE, 4, 4, WriteFloat, Column::kBeforeLine, MismatchLine::kPlain, 4},
    {B_DOUBLE_TYPE, 8, 8, WriteDouble, Column::kInLine, MismatchLine::kPlain, 8},
    {B_RECT_TYPE, 16, 16, WriteRect, Column::kBeforeLine, MismatchLine::kPlain, 16},
    {B_POINT_TYPE, 8, 8, WritePoint, Column::kBeforeLine, MismatchLine::kPlain, 8},
    {B_POINTER_TYPE, kPointerSize, kPointerSize, WritePointer, Column::kBeforeLine,
     MismatchLine::kPlain, 4},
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
    MessageDump(BString& out, const BMessage& message, long level, const char* indentation,
                int32 indentationLength)
        : out(out),
          message(message),
          level(level),
          indentation(indentation),
          indentationLength(indentationLength) {}

    BString& out;
    wisp::LineWriter line = LineBuffer();  // empty between rows, so a nested dump may use buf
    const BMessage& message;
    long level;               // of the header line
    const char* indentation;  // of the item lines, one unit deeper
    int32 indentationLength;
    BString indentationText;   // the same, for the hex dumps: set when the first is written
    char column[kColumnSize];  // written by BeginField before any row reads it
    size_t columnLength = 0;
    const char* fieldName = "";
    type_code fieldType = 0;
    const TypedRendering* rendering = nullptr;  // of the field's type; null for the others
    long itemCount = 0;
    ssize_t lastSize = 0;  // the byte count of this call's last data lookup
    // Made at the first item that needs them: most messages hold neither kind.
    std::optional<BMessage> nested;
    std::optional<entry_ref> ref;
};

void BeginField(MessageDump& dump, const char* name, type_code type, long count) {
    dump.fieldName = name;
    dump.fieldType = type;
    dump.rendering = FindRendering(type);
    dump.itemCount = count;
    // "%-18s (%s),%s " of the type name, the field name and its fill, cut as the column's
    // size allows.
    wisp::LineWriter column(dump.column, sizeof(dump.column));
    const size_t nameLength = strlen(name);
    column.LeftAligned(GetTypeCode(type), 18)
        .Text(" (")
        .Text(name, nameLength)
        .Text("),")
        .Fill(' ', NameFillLength(nameLength))  // the blanks of spaces
        .Text(" ");
    dump.columnLength = column.Length();
    dump.column[dump.columnLength] = '\0';
}

void AppendIndentation(MessageDump& dump) {
    dump.out.Append(dump.indentation, dump.indentationLength);
}

// The start of an item's row: its indentation and the field's column.
void AppendIndentationAndColumn(MessageDump& dump) {
    AppendIndentation(dump);
    dump.out.Append(dump.column, static_cast<int32>(dump.columnLength));
}

// The bytes of an item, in hex under its row.
void AppendHexDump(MessageDump& dump, const void* data, long size, long width) {
    if (dump.indentationText.Length() != dump.indentationLength) {
        dump.indentationText.SetTo(dump.indentation, dump.indentationLength);
    }
    HexDump(data, size, dump.out, dump.indentationText, width);
}

// A lookup that failed for an item that the field list reported.
void AppendLookupFailure(MessageDump& dump, long number, status_t status) {
    AppendIndentationAndColumn(dump);
    wisp::LineWriter& line = dump.line;
    Position(line, number - 1, dump.itemCount)
        .Text(", INTERNAL DATA FORMAT WAS BAD, FINDDATA RETURNED ")
        .Signed(static_cast<long>(status))
        .Text(", ")
        .SignedWidth2(static_cast<long>(dump.lastSize))
        .EndLine()
        .AppendTo(dump.out);
}

void AppendMismatch(MessageDump& dump, const TypedRendering& rendering, long number) {
    const long size = static_cast<long>(dump.lastSize);
    wisp::LineWriter& line = dump.line;
    Position(line, number, dump.itemCount).Text(", size=").SignedWidth2(size);
    switch (rendering.mismatch) {
        case MismatchLine::kWithExpectedSize:
            line.Text(", SIZE DIDN'T MATCH DATA TYPE SIZE OF ")
                .Signed(rendering.largestSize)
                .Text(", DISPLAY HEX DUMP:");
            break;
        case MismatchLine::kPlain:
            line.Text(", SIZE DIDN'T MATCH DATA TYPE, DISPLAY HEX DUMP");
            break;
        case MismatchLine::kTooLongString:
            line.Text(", DISPLAY HEX DUMP:");
            break;
    }
    line.EndLine().AppendTo(dump.out);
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
    if (size < rendering.smallestSize || size > rendering.largestSize) {
        AppendIndentationAndColumn(dump);
        AppendMismatch(dump, rendering, number);
        AppendHexDump(dump, data, size, rendering.dumpWidth);
        return;
    }
    if (rendering.column == Column::kBeforeLine) {
        AppendIndentationAndColumn(dump);
    } else {
        AppendIndentation(dump);
    }
    rendering.writeValue(Item{dump.out, dump.line, dump.column, dump.columnLength, number,
                              dump.itemCount, data, size});
}

void AppendRefItem(MessageDump& dump, long number) {
    if (!dump.ref) dump.ref.emplace();
    entry_ref& ref = *dump.ref;
    const status_t status = dump.message.FindRef(dump.fieldName, number - 1, &ref);
    if (status != B_OK) {
        AppendLookupFailure(dump, number, status);
        return;
    }
    AppendIndentationAndColumn(dump);
    wisp::LineWriter& line = dump.line;
    Position(line, number, dump.itemCount)
        .Text(", device=")
        .Signed(static_cast<long>(ref.device))
        .Text(", directory=")
        .Signed(static_cast<long long>(ref.directory))
        .Text(", name='")
        .Text(ref.name ? ref.name : "")
        .Text("'")
        .EndLine()
        .AppendTo(dump.out);
}

void AppendMessageItem(MessageDump& dump, long number) {
    if (!dump.nested) dump.nested.emplace();
    const status_t status = dump.message.FindMessage(dump.fieldName, number - 1, &*dump.nested);
    if (status != B_OK) {
        AppendLookupFailure(dump, number, status);
        return;
    }
    if (dump.level > kDeepestNestingLevel) {
        AppendIndentationAndColumn(dump);
        wisp::LineWriter& line = dump.line;
        Position(line, number, dump.itemCount)
            .Text(", MAX NUMBER OF NESTED LEVELS OF BMESSAGES ARE PRINTED")
            .EndLine()
            .AppendTo(dump.out);
        return;
    }
    // The nested header stands in this message's item column.
    Inspect_BMessage(dump.out, &*dump.nested, dump.level + 1, dump.fieldName, number,
                     dump.itemCount);
}

// Any type without a rendering of its own: its size and its bytes in hex.
void AppendOtherItem(MessageDump& dump, long number) {
    const void* data = nullptr;
    const status_t status =
        dump.message.FindData(dump.fieldName, dump.fieldType, number - 1, &data, &dump.lastSize);
    AppendIndentation(dump);
    if (status != B_OK) {
        dump.out << "type was invalid[" << static_cast<long>(status) << "] for name '"
                 << dump.fieldName << "' and index " << number - 1 << "\n";
        return;
    }
    const long size = static_cast<long>(dump.lastSize);
    wisp::LineWriter& line = dump.line;
    line.Text(dump.column, dump.columnLength);
    Position(line, number, dump.itemCount)
        .Text(", size=")
        .SignedWidth2(size)
        .EndLine()
        .AppendTo(dump.out);
    AppendHexDump(dump, data, size, kDumpWidth);
}

void AppendItem(MessageDump& dump, long number) {
    if (dump.rendering != nullptr) {
        AppendTypedItem(dump, *dump.rendering, number);
    } else if (dump.fieldType == B_REF_TYPE) {
        AppendRefItem(dump, number);
    } else if (dump.fieldType == B_MESSAGE_TYPE) {
        AppendMessageItem(dump, number);
    } else {
        AppendOtherItem(dump, number);
    }
}

// Makes room for a row per field at once, so that the text grows once rather than at every
// doubling of its buffer (each of which copies all of it).
void ReserveRows(BString& out, const BMessage& message) {
    const int32 fields = message.CountNames(B_ANY_TYPE);
    if (fields <= kFieldsWithoutReservation) return;
    const int64 wanted =
        static_cast<int64>(out.Length()) + static_cast<int64>(fields) * kTypicalRowLength;
    if (wanted > kLargestReservation) return;
    const int32 length = out.Length();
    if (out.LockBuffer(static_cast<int32>(wanted)) != nullptr) out.UnlockBuffer(length);
}

}  // namespace

void Inspect_BMessage(BString& out, const BMessage* message, long indent, const char* name,
                      long index, long count) {
    if (message == nullptr) {
        wisp::AppendIndentation(out, indent);
        out << "The BMessage was NULL\n";
        return;
    }
    if (name == nullptr) name = "";
    // Items, and the headers of nested messages, stand one unit deeper (one unit also under a
    // header of level 0 or less).
    const long itemLevel = wisp::PropertyLevel(indent);
    const char* indentation = nullptr;
    int32 indentationLength = 0;
    BString deepIndentation;
    if (!wisp::IndentationSpan(itemLevel, &indentation, &indentationLength)) {
        deepIndentation = wisp::Indentation(itemLevel);
        indentation = deepIndentation.String();
        indentationLength = deepIndentation.Length();
    }
    MessageDump dump(out, *message, indent, indentation, indentationLength);

    wisp::AppendIndentation(out, indent);
    const size_t nameLength = strlen(name);
    wisp::LineWriter& line = dump.line;
    line.Text("B_MESSAGE_TYPE,   ")  // "%-18s" of the type's name
        .Text(" (")
        .Text(name, nameLength)
        .Text("),")
        .Fill(' ', NameFillLength(nameLength))  // the blanks of spaces
        .Text(" ");
    Position(line, index, count)
        .Text(", what=")
        .Text(GetCommandCode(message->what))
        .EndLine()
        .AppendTo(out);
    ReserveRows(out, *message);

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
