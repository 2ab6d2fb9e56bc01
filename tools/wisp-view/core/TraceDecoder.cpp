// The trace message decoder. A well-formed trace is read in place in one pass over its flattened
// bytes (a BMessage per trace was most of the viewer's time); anything else, and every error,
// goes through BMessage::Unflatten and the table below, which give the error texts.
#include "core/TraceDecoder.h"

#include <Message.h>
#include <TypeConstants.h>
#include <stdio.h>
#include <string.h>

namespace wisp_view {

namespace {

struct TextField {
    const char* name;
    std::string Trace::*text;
};

constexpr TextField kTextFields[4] = {
    {wisp::kFileField, &Trace::file},
    {wisp::kMethodField, &Trace::method},
    {wisp::kDescriptionField, &Trace::description},
    {wisp::kDetailsField, &Trace::details},
};

// How the value of a result reads in its error text.
enum class ErrorValue { kNone, kNumber, kCode };

// In the texts, {field} stands for the field's name and {value} for the value.
struct ErrorText {
    DecodeError error;
    ErrorValue value;
    const char* format;
};

constexpr ErrorText kErrorTexts[] = {
    {DecodeError::kNone, ErrorValue::kNone, "no error"},
    {DecodeError::kWrongCode, ErrorValue::kCode, "message code {value}, not 'objt'"},
    {DecodeError::kBadFlattening, ErrorValue::kNone, "not a flattened message"},
    {DecodeError::kMissingField, ErrorValue::kNone, "no field \"{field}\""},
    {DecodeError::kWrongFieldType, ErrorValue::kCode,
     "field \"{field}\" has the wrong type {value}"},
    {DecodeError::kWrongItemCount, ErrorValue::kNumber,
     "field \"{field}\" holds {value} items, not 1"},
    {DecodeError::kBadRecordSize, ErrorValue::kNumber,
     "field \"{field}\" holds {value} bytes, not 32"},
    {DecodeError::kUnterminatedText, ErrorValue::kNone,
     "field \"{field}\" is not a zero-terminated text"},
    {DecodeError::kBadCategory, ErrorValue::kNumber, "category {value} is not in 0..99"},
};
static_assert(sizeof(wisp::FingerPrint) == 32, "the error text names the record size");

DecodeResult Failure(DecodeError error, const char* field = nullptr, int64_t value = 0) {
    DecodeResult result;
    result.error = error;
    result.field = field;
    result.value = value;
    return result;
}

// Finds the one item of a field of the given type.
DecodeResult FindOneItem(const BMessage& message, const char* name, type_code expectedType,
                         const char** data, size_t* size) {
    type_code type = 0;
    int32 count = 0;
    if (message.GetInfo(name, &type, &count) != B_OK) {
        return Failure(DecodeError::kMissingField, name);
    }
    if (type != expectedType) return Failure(DecodeError::kWrongFieldType, name, type);
    if (count != 1) return Failure(DecodeError::kWrongItemCount, name, count);
    const void* found = nullptr;
    ssize_t bytes = 0;
    if (message.FindData(name, type, 0, &found, &bytes) != B_OK || bytes < 0) {
        return Failure(DecodeError::kMissingField, name);
    }
    *data = static_cast<const char*>(found);
    *size = static_cast<size_t>(bytes);
    return DecodeResult();
}

// One field of a flattened message, pointing into its bytes.
struct FlatField {
    uint32_t type;
    const char* name;
    uint32_t nameLength;
    uint32_t itemCount;
    const char* item;  // the first item
    uint32_t itemSize;
};

// A trace has five fields; a message with more goes the general way.
constexpr uint32_t kMaxFlatFields = 8;

// Field names are a byte or two: a loop beats a call to memcmp.
bool SameName(const char* a, const char* b, uint32_t length) {
    for (uint32_t i = 0; i < length; i++) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// One of 64 bits for a name, from its length and its first and last bytes.
uint32_t NameBit(const char* name, uint32_t length) {
    if (length == 0) return 0;
    uint32_t mixed =
        static_cast<uint8_t>(name[0]) ^ static_cast<uint8_t>(name[length - 1]) << 3 ^ length * 13;
    return mixed & 63;
}

// For the same reason, a loop rather than memchr.
bool HasZero(const char* text, uint32_t length) {
    for (uint32_t i = 0; i < length; i++) {
        if (text[i] == '\0') return true;
    }
    return false;
}

class FlatReader {
public:
    FlatReader(const char* in, size_t size) : fIn(in), fLeft(size) {}
    bool Word(uint32_t* value) {
        if (fLeft < sizeof(*value)) return false;
        memcpy(value, fIn, sizeof(*value));
        fIn += sizeof(*value);
        fLeft -= sizeof(*value);
        return true;
    }
    const char* Take(size_t size) {
        if (size > fLeft) return nullptr;
        const char* at = fIn;
        fIn += size;
        fLeft -= size;
        return at;
    }
    size_t Left() const { return fLeft; }

private:
    const char* fIn;
    size_t fLeft;
};

// Reads the fields of a flattened message of at most kMaxFlatFields fields, with every check
// that BMessage::Unflatten makes (so that nothing it refuses is read here); false for any
// message this does not read, which the general path then decides on.
bool ReadFlatFields(const char* bytes, size_t size, FlatField* fields, uint32_t* count) {
    static constexpr uint32_t kMagic = 0x47534D57;  // "WMSG"
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kFixedSizeFlag = 1;
    static constexpr uint32_t kMaxNameLength = 65535;
    FlatReader in(bytes, size);
    uint32_t magic, version, what, fieldCount;
    if (!in.Word(&magic) || !in.Word(&version) || !in.Word(&what) || !in.Word(&fieldCount)) {
        return false;
    }
    if (magic != kMagic || version != kVersion || fieldCount > kMaxFlatFields) return false;
    if (fieldCount > in.Left() / 16 || size > UINT32_MAX / 2) return false;
    uint64_t seenNames = 0;
    for (uint32_t i = 0; i < fieldCount; i++) {
        FlatField& field = fields[i];
        uint32_t flags;
        if (!in.Word(&field.type) || !in.Word(&flags) || !in.Word(&field.nameLength)) {
            return false;
        }
        if (field.nameLength > kMaxNameLength) return false;
        field.name = in.Take(field.nameLength);
        if (field.name == nullptr || HasZero(field.name, field.nameLength)) return false;
        if (!in.Word(&field.itemCount) || field.itemCount > in.Left() / 4) return false;
        if (field.type == B_ANY_TYPE || (flags & ~kFixedSizeFlag) != 0) return false;
        // Names are unique. A field whose bit no earlier field set cannot repeat a name, so the
        // names of a trace (one distinct byte each) are never compared.
        const uint64_t bit = uint64_t{1} << NameBit(field.name, field.nameLength);
        if ((seenNames & bit) != 0) {
            for (uint32_t j = 0; j < i; j++) {
                if (fields[j].nameLength == field.nameLength &&
                    SameName(fields[j].name, field.name, field.nameLength)) {
                    return false;
                }
            }
        }
        seenNames |= bit;
        field.item = nullptr;
        field.itemSize = 0;
        for (uint32_t j = 0; j < field.itemCount; j++) {
            uint32_t itemSize;
            const char* item = in.Word(&itemSize) ? in.Take(itemSize) : nullptr;
            if (item == nullptr) return false;
            if (j == 0) {
                field.item = item;
                field.itemSize = itemSize;
            }
        }
    }
    *count = fieldCount;
    return in.Left() == 0;
}

// The one item of the named field when it has that type and exactly one item. The library
// writes the fields in one order: the field is looked for at its place in it (`usual`) first.
const FlatField* FindFlatField(const FlatField* fields, uint32_t count, const char* name,
                               type_code type, uint32_t usual) {
    // The library's names are one character: no call to measure them.
    uint32_t length = name[0] != '\0' && name[1] == '\0' ? 1 : static_cast<uint32_t>(strlen(name));
    auto matches = [&](const FlatField& field) {
        return field.nameLength == length && SameName(field.name, name, length);
    };
    const FlatField* found = nullptr;
    if (usual < count && matches(fields[usual])) {
        found = &fields[usual];
    } else {
        for (uint32_t i = 0; i < count && found == nullptr; i++) {
            if (matches(fields[i])) found = &fields[i];
        }
    }
    return found != nullptr && found->type == type && found->itemCount == 1 ? found : nullptr;
}

// A trace read in place; false for anything that is not a well-formed trace.
bool DecodeFlatTrace(const char* bytes, size_t size, Trace* trace) {
    FlatField fields[kMaxFlatFields];
    uint32_t count = 0;
    if (bytes == nullptr || !ReadFlatFields(bytes, size, fields, &count)) return false;
    const FlatField* record = FindFlatField(fields, count, wisp::kRecordField, B_RAW_TYPE, 0);
    if (record == nullptr || record->itemSize != sizeof(wisp::FingerPrint)) return false;
    wisp::FingerPrint parsed;
    memcpy(&parsed, record->item, sizeof(parsed));
    if (parsed.category < 0 || parsed.category >= wisp::kCategoryCount) return false;
    const FlatField* texts[4];
    for (size_t i = 0; i < 4; i++) {
        texts[i] = FindFlatField(fields, count, kTextFields[i].name, B_STRING_TYPE,
                                 static_cast<uint32_t>(i + 1));
        if (texts[i] == nullptr || texts[i]->itemSize == 0 ||
            texts[i]->item[texts[i]->itemSize - 1] != '\0') {
            return false;
        }
    }
    trace->record = parsed;
    for (size_t i = 0; i < 4; i++) {
        const char* data = texts[i]->item;
        (trace->*kTextFields[i].text).assign(data, strnlen(data, texts[i]->itemSize - 1));
    }
    return true;
}
}  // namespace

DecodeResult DecodeTrace(int32_t code, const void* bytes, size_t size, Trace* trace) {
    if (code != wisp::kTraceMessageCode) {
        return Failure(DecodeError::kWrongCode, nullptr, static_cast<uint32_t>(code));
    }
    if (DecodeFlatTrace(static_cast<const char*>(bytes), size, trace)) return DecodeResult();
    BMessage message;
    if (bytes == nullptr ||
        message.Unflatten(static_cast<const char*>(bytes), static_cast<ssize_t>(size)) != B_OK) {
        return Failure(DecodeError::kBadFlattening);
    }

    const char* data = nullptr;
    size_t length = 0;
    DecodeResult result = FindOneItem(message, wisp::kRecordField, B_RAW_TYPE, &data, &length);
    if (!result.Ok()) return result;
    if (length != sizeof(wisp::FingerPrint)) {
        return Failure(DecodeError::kBadRecordSize, wisp::kRecordField,
                       static_cast<int64_t>(length));
    }
    memcpy(&trace->record, data, sizeof(trace->record));
    // No trace of the library has such a category (it sends none outside the masks): counting
    // them as traces would let a sender grow the viewer's tables without bound.
    if (trace->record.category < 0 || trace->record.category >= wisp::kCategoryCount) {
        result = Failure(DecodeError::kBadCategory, wisp::kRecordField, trace->record.category);
        result.hasRecord = true;
        return result;
    }

    for (const TextField& field : kTextFields) {
        result = FindOneItem(message, field.name, B_STRING_TYPE, &data, &length);
        if (result.Ok() && (length == 0 || data[length - 1] != '\0')) {
            result = Failure(DecodeError::kUnterminatedText, field.name);
        }
        if (!result.Ok()) {
            result.hasRecord = true;
            return result;
        }
        // A zero inside the item ends the text, as it would for any C string reader.
        (trace->*field.text).assign(data, strnlen(data, length - 1));
    }
    return DecodeResult();
}

std::string CodeText(uint32_t code) {
    char text[16];
    bool printable = true;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char byte = static_cast<unsigned char>(code >> shift);
        if (byte < 0x20 || byte > 0x7e || byte == '\'') printable = false;
    }
    if (printable) {
        snprintf(text, sizeof(text), "'%c%c%c%c'", static_cast<char>(code >> 24),
                 static_cast<char>(code >> 16), static_cast<char>(code >> 8),
                 static_cast<char>(code));
    } else {
        snprintf(text, sizeof(text), "0x%08x", code);
    }
    return text;
}

std::string DescribeDecodeError(const DecodeResult& result) {
    std::string value;
    const char* format = "unknown error";
    for (const ErrorText& row : kErrorTexts) {
        if (row.error != result.error) continue;
        format = row.format;
        if (row.value == ErrorValue::kCode) value = CodeText(static_cast<uint32_t>(result.value));
        if (row.value == ErrorValue::kNumber) value = std::to_string(result.value);
    }
    std::string text;
    for (const char* at = format; *at != '\0'; at++) {
        if (strncmp(at, "{field}", 7) == 0) {
            text += result.field ? result.field : "?";
            at += 6;
        } else if (strncmp(at, "{value}", 7) == 0) {
            text += value;
            at += 6;
        } else {
            text += *at;
        }
    }
    return text;
}

}  // namespace wisp_view
