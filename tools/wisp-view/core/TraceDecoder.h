// Decoding one message from the viewer's port into a trace. The bytes come from any process of
// the user and are not trusted: every defect is an error result, never a crash.
#ifndef WISP_VIEW_TRACE_DECODER_H
#define WISP_VIEW_TRACE_DECODER_H

#include <stddef.h>
#include <stdint.h>
#include <wisp/Protocol.h>

#include <string>

namespace wisp_view {

struct Trace {
    wisp::FingerPrint record = {};
    std::string file;
    std::string method;
    std::string description;
    std::string details;
};

enum class DecodeError {
    kNone,
    kWrongCode,         // the port code is not 'objt'
    kBadFlattening,     // the bytes are not a flattened message
    kMissingField,      // one of P, F, M, D, X is absent
    kWrongFieldType,    // P is not raw data, or a text field is not a string
    kWrongItemCount,    // a field does not hold exactly one item
    kBadRecordSize,     // P does not hold 32 bytes
    kUnterminatedText,  // a string item lacks its terminating zero
    kBadCategory        // the record's category is not in 0..99
};

struct DecodeResult {
    DecodeError error = DecodeError::kNone;
    const char* field = nullptr;  // the field at fault, for the field errors
    int64_t value = 0;            // the code, type, count or size that was wrong
    bool hasRecord = false;       // the record was read: the trace's record names the sender

    bool Ok() const { return error == DecodeError::kNone; }
};

// Decodes a message read from the port with its code. On an error the trace is unspecified.
DecodeResult DecodeTrace(int32_t code, const void* bytes, size_t size, Trace* trace);

// One line, without a line end, that says what is wrong: "field \"P\" holds 31 bytes, not 32".
std::string DescribeDecodeError(const DecodeResult& result);

// A four-character code as text, 'objt' for 0x6F626A74; bytes that are not printable make it
// hexadecimal (0x00000001).
std::string CodeText(uint32_t code);

}  // namespace wisp_view

#endif  // WISP_VIEW_TRACE_DECODER_H
