// The recording reader.
#include "core/RecordingReader.h"

#include <errno.h>
#include <string.h>

#include "core/RecordingFormat.h"

namespace wisp_view {

// Reads a recording strictly forward from one stdio stream that the reader owns and closes. Open
// checks the header and sets the offset to the first frame; each Next then checks a frame header,
// loads its bytes into one reused buffer and moves the offset on. Open must succeed before Next is
// called.
RecordingReader::~RecordingReader() {
    if (fFile != nullptr) fclose(fFile);
}

bool RecordingReader::ReadExactly(void* data, size_t size) {
    return size == 0 || fread(data, 1, size, fFile) == size;
}

bool RecordingReader::Open(const std::string& path, std::string* error) {
    FILE* stream = fopen(path.c_str(), "rbe");
    if (stream == nullptr) {
        *error = "cannot read '" + path + "': " + strerror(errno);
        return false;
    }
    return Open(stream, path, error);
}

bool RecordingReader::Open(FILE* stream, const std::string& path, std::string* error) {
    // Owned from here on, so the destructor closes the stream even when a check below fails.
    fFile = stream;
    RecordingHeader header;
    size_t got = fread(&header, 1, sizeof(header), fFile);
    // Eight bytes are enough to judge the magic: a shorter header that starts with it is reported
    // as cut instead.
    if (got < sizeof(header.magic) || memcmp(header.magic, kRecordingMagic, 8) != 0) {
        *error =
            "'" + path + "' is not a recording of wisp-view (it does not start with " + "WISP-REC)";
        return false;
    }
    if (got == sizeof(header) && header.version != kRecordingVersion) {
        *error = "'" + path + "' is a recording of version " + std::to_string(header.version) +
                 "; this viewer reads version " + std::to_string(kRecordingVersion);
        return false;
    }
    // With a 3-byte namespace and a 5-byte host, texts is 8 and headerSize must be 48.
    size_t texts = got == sizeof(header) ? header.nameSpaceLength + header.hostLength : 0;
    std::string text(texts, '\0');
    if (got < sizeof(header) || header.headerSize != sizeof(header) + texts ||
        !ReadExactly(text.data(), texts)) {
        *error = "'" + path + "' is cut or damaged inside its header";
        return false;
    }
    fOrigin.nameSpace = text.substr(0, header.nameSpaceLength);
    fOrigin.host = text.substr(header.nameSpaceLength);
    fOrigin.startRealTime = header.startRealTime;
    fOrigin.startMonotonic = header.startMonotonic;
    fOffset = header.headerSize;
    return true;
}

bool RecordingReader::Next(Frame* frame) {
    if (fFile == nullptr || fCut) return false;
    FrameHeader header;
    size_t got = fread(&header, 1, sizeof(header), fFile);
    if (got == 0 && feof(fFile)) return false;  // ends after a whole frame
    bool known = header.kind >= static_cast<uint16_t>(FrameKind::kPortMessage) &&
                 header.kind <= static_cast<uint16_t>(FrameKind::kPortStats);
    // The size is bounded before the resize, so a garbage header cannot demand gigabytes.
    if (got < sizeof(header) || header.marker != kFrameMarker || !known ||
        header.size > kMaxFrameSize) {
        fCut = true;
        return false;
    }
    // Reusing the buffer is what invalidates the previous frame's bytes.
    fBytes.resize(header.size);
    if (!ReadExactly(fBytes.data(), header.size)) {
        fCut = true;
        return false;
    }
    *frame = Frame{static_cast<FrameKind>(header.kind),
                   (header.flags & kFrameCut) != 0,
                   header.code,
                   header.time,
                   fBytes.data(),
                   header.size};
    // Reached only for a whole frame: from offset 48, a 100-byte frame moves it to 172.
    fOffset += sizeof(header) + header.size;
    fFrames++;
    return true;
}

}  // namespace wisp_view
