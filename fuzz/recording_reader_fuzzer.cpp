// The viewer's reading of a recording (wisp-view --replay), whatever the file holds: a header
// is accepted or refused, then frames are read until the end or the cut, and every frame read
// lies inside the file.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "core/RecordingFormat.h"
#include "core/RecordingReader.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "recording_reader_fuzzer: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;  // fmemopen refuses an empty buffer
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) return 0;
    wisp_view::RecordingReader reader;
    std::string error;
    if (!reader.Open(stream, "input", &error)) {
        Require(!error.empty(), "a refusal without a text");
        return 0;
    }
    uint64_t bytes = reader.Offset();
    Require(bytes <= size, "a header longer than the file");
    wisp_view::Frame frame;
    while (reader.Next(&frame)) {
        bytes += sizeof(wisp_view::FrameHeader) + frame.size;
        Require(frame.size <= wisp_view::kMaxFrameSize, "a frame larger than the bound");
        Require(reader.Offset() == bytes && bytes <= size, "a frame outside the file");
        if (frame.size > 0) Require(frame.data != nullptr, "a frame without its bytes");
    }
    Require(reader.Cut() || reader.Offset() == size, "an end before the end of the file");
    return 0;
}
