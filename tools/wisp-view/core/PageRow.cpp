// The page's rows: kept flat, written as JSON with no intermediate string.
#include "core/PageRow.h"

#include <string.h>

#include "core/Decimal.h"
#include "core/JsonText.h"

namespace wisp_view {

namespace {

constexpr size_t kTextCount = 4;
constexpr std::string Trace::*kTexts[kTextCount] = {&Trace::file, &Trace::method,
                                                    &Trace::description, &Trace::details};
// The numbers of a row, and the brackets and commas around its values.
constexpr size_t kFixedJson = 7 * (kMaxDecimalWrite + 1) + kTextCount * 1 + 2;

char* Number(char* out, int64_t value) {
    out = WriteDecimal(out, value);
    *out = ',';
    return out + 1;
}

// Copies a text of a trace: most are short, and copied here without a call, in two moves that
// overlap (both within the text).
void CopyText(char* out, const char* text, size_t length) {
    auto move = [&](auto word) {
        size_t size = sizeof(word);
        memcpy(&word, text, size);
        memcpy(out, &word, size);
        memcpy(&word, text + length - size, size);
        memcpy(out + length - size, &word, size);
    };
    if (length > 32) {
        memcpy(out, text, length);
    } else if (length >= 16) {
        struct Block {
            uint64_t low, high;
        };
        move(Block{});
    } else if (length >= 8) {
        move(uint64_t{});
    } else if (length >= 4) {
        move(uint32_t{});
    } else {
        for (size_t i = 0; i < length; i++) out[i] = text[i];
    }
}

char* Text(char* out, const char*& row) {
    uint32_t length;
    memcpy(&length, row, sizeof(length));
    row += sizeof(length);
    out = WriteJsonString(out, row, length);
    row += length;
    return out;
}

}  // namespace

size_t PageRowSize(const Trace& trace) {
    size_t size = sizeof(trace.record) + kTextCount * sizeof(uint32_t);
    for (std::string Trace::*member : kTexts) size += (trace.*member).size();
    return size;
}

void WritePageRow(char* out, const Trace& trace) {
    memcpy(out, &trace.record, sizeof(trace.record));
    out += sizeof(trace.record);
    for (std::string Trace::*member : kTexts) {
        const std::string& text = trace.*member;
        uint32_t length = static_cast<uint32_t>(text.size());
        memcpy(out, &length, sizeof(length));
        CopyText(out + sizeof(length), text.data(), length);
        out += sizeof(length) + length;
    }
}

size_t MaxPageRowJsonSize(size_t size) {
    // Every byte of the texts may take six; the record and the lengths take none of their own.
    return kFixedJson + MaxJsonStringSize(size) + kTextCount * 2;
}

char* WritePageRowJson(const char* row, size_t, char* out) {
    // The row is the feed's own, made by WritePageRow: its lengths need no check.
    wisp::FingerPrint record;
    memcpy(&record, row, sizeof(record));
    row += sizeof(record);
    *out++ = '[';
    out = Number(out, record.sequence);
    out = Number(out, record.time);
    out = Number(out, record.team);
    out = Number(out, record.thread);
    out = Number(out, record.category);
    out = Number(out, record.event);
    out = Text(out, row);
    *out++ = ',';
    out = Number(out, record.line);
    for (size_t i = 1; i < kTextCount; i++) {
        out = Text(out, row);
        *out++ = i + 1 < kTextCount ? ',' : ']';
    }
    return out;
}

}  // namespace wisp_view
