// Reading a recording frame by frame. The file may be cut anywhere (the recording viewer was
// killed, the disk filled up): reading stops at the last whole frame and says where.
#ifndef WISP_VIEW_RECORDING_READER_H
#define WISP_VIEW_RECORDING_READER_H

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "core/Frame.h"
#include "core/RecordingFormat.h"

namespace wisp_view {

class RecordingReader {
public:
    RecordingReader() = default;
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    // Opens the file and reads its header; false with an error text when it cannot be read or
    // is not a recording.
    bool Open(const std::string& path, std::string* error);
    // The same for an open stream, which the reader then owns; name is the file's name in
    // the error texts.
    bool Open(FILE* stream, const std::string& name, std::string* error);
    const RecordingOrigin& Origin() const { return fOrigin; }

    // The next frame, valid until the next call; false at the end of the file or where it is
    // cut (then Cut() is true).
    bool Next(Frame* frame);

    bool Cut() const { return fCut; }
    // Where the last whole frame ends, in bytes from the start of the file.
    uint64_t Offset() const { return fOffset; }
    uint64_t FramesRead() const { return fFrames; }

private:
    // Reads exactly size bytes; false at the end of the file.
    bool ReadExactly(void* data, size_t size);

    FILE* fFile = nullptr;
    RecordingOrigin fOrigin;
    std::vector<char> fBytes;
    uint64_t fOffset = 0;
    uint64_t fFrames = 0;
    bool fCut = false;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_RECORDING_READER_H
