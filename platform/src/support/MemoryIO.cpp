// BMemoryIO: a stream over a caller's fixed buffer.
#include <DataIO.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "SeekTarget.h"

using wisp_support::SeekTarget;

// Reads and writes a buffer that belongs to the caller, which must outlive the stream, as nothing
// here copies, grows or frees it. fBufferSize is the fixed limit for writes, while fLength is the
// current end that bounds reads and anchors SEEK_END. A null buffer counts as empty.
BMemoryIO::BMemoryIO(void* data, size_t length)
    : fReadOnly(false),
      fBuffer(static_cast<char*>(data)),
      fLength(data ? length : 0),
      fBufferSize(data ? length : 0),
      fPosition(0) {}

// Dropping const is sound only while WriteAt and SetSize check fReadOnly before anything else.
BMemoryIO::BMemoryIO(const void* data, size_t length)
    : fReadOnly(true),
      fBuffer(const_cast<char*>(static_cast<const char*>(data))),
      fLength(data ? length : 0),
      fBufferSize(data ? length : 0),
      fPosition(0) {}

BMemoryIO::~BMemoryIO() {}

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size) {
    if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
    if (static_cast<size_t>(position) >= fLength) return 0;
    const size_t count = std::min(size, fLength - static_cast<size_t>(position));
    memcpy(buffer, fBuffer + position, count);
    return static_cast<ssize_t>(count);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size) {
    if (fReadOnly) return B_NOT_ALLOWED;
    if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
    if (static_cast<size_t>(position) >= fBufferSize) return 0;
    // A write that crosses the end is cut short: 5 bytes at position 8 of a 10-byte buffer store 2
    // and return 2.
    const size_t count = std::min(size, fBufferSize - static_cast<size_t>(position));
    memcpy(fBuffer + position, buffer, count);
    fLength = std::max(fLength, static_cast<size_t>(position) + count);
    return static_cast<ssize_t>(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 seekMode) {
    const off_t target = SeekTarget(position, seekMode, static_cast<off_t>(fPosition),
                                    static_cast<off_t>(fLength));
    if (target < 0) return B_BAD_VALUE;
    fPosition = static_cast<size_t>(target);
    return target;
}

off_t BMemoryIO::Position() const { return static_cast<off_t>(fPosition); }

status_t BMemoryIO::SetSize(off_t size) {
    if (fReadOnly) return B_NOT_ALLOWED;
    if (size < 0 || static_cast<size_t>(size) > fBufferSize) return B_BAD_VALUE;
    // Only the end moves; the bytes stay, so growing again exposes what the buffer still holds.
    fLength = static_cast<size_t>(size);
    return B_OK;
}
