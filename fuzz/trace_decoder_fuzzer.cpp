// The viewer's handling of one packet from its port, as any process of the user may send it:
// the 4-byte message code, then the bytes. A packet is decoded; the texts of a trace go
// through the JSON escaping and its numbers through the loss bookkeeping, an error through
// its description.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/JsonText.h"
#include "core/LossTracker.h"
#include "core/TraceDecoder.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "trace_decoder_fuzzer: %s\n", what);
    abort();
}

// Whether the text is valid UTF-8 without a raw control byte, as every JSON line must be.
bool IsCleanJson(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte >= 0xF8) return false;
        // The leading one bits of a lead byte give the length of its sequence: none for
        // ASCII, two to four for the others; one (a continuation byte) cannot lead.
        int ones = __builtin_clz(~static_cast<unsigned>(byte) << 24);
        size_t length = ones == 0 ? 1 : ones >= 2 && ones <= 4 ? static_cast<size_t>(ones) : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; k++) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t code = 0;
    if (size >= sizeof(code)) {
        memcpy(&code, data, sizeof(code));
        data += sizeof(code);
        size -= sizeof(code);
    }
    wisp_view::Trace trace;
    wisp_view::DecodeResult result = wisp_view::DecodeTrace(code, data, size, &trace);
    if (!result.Ok()) {
        Require(!wisp_view::DescribeDecodeError(result).empty(), "an error without a text");
        return 0;
    }
    std::string json;
    for (const std::string* text :
         {&trace.file, &trace.method, &trace.description, &trace.details}) {
        json.clear();
        wisp_view::AppendJsonString(json, *text);
        Require(json.size() >= 2 && json.front() == '"' && json.back() == '"',
                "a JSON string without its quotes");
        Require(IsCleanJson(json), "a JSON string that is not clean UTF-8");
    }
    // The record's numbers, against a team seen before and one that comes back.
    wisp_view::LossTracker tracker;
    tracker.Receive(trace.record.team, 1, 0);
    tracker.Receive(trace.record.team, trace.record.sequence, 1);
    uint32_t previous = static_cast<uint32_t>(trace.record.sequence) - 1;  // wraps like the numbers
    tracker.Receive(trace.record.team, static_cast<int32_t>(previous), 2);
    tracker.Settle(3, 0);
    wisp_view::TeamCounts counts = tracker.PerTeam()[trace.record.team];
    Require(counts.received == 3, "the tracker lost count of the traces it received");
    return 0;
}
