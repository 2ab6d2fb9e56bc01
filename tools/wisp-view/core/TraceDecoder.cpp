// The trace message decoder: the flattening is checked by BMessage::Unflatten, the five fields
// by the table below.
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

constexpr TextField kTextFields[] = {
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

}  // namespace

DecodeResult DecodeTrace(int32_t code, const void* bytes, size_t size, Trace* trace) {
    if (code != wisp::kTraceMessageCode) {
        return Failure(DecodeError::kWrongCode, nullptr, static_cast<uint32_t>(code));
    }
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
