// BMallocIO: a stream over a heap buffer that grows as it is written.
#include <DataIO.h>

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "SeekTarget.h"

using wisp_support::SeekTarget;

namespace {
// Keeps a byte stream in one malloc'd block that the object owns and frees. fLength counts the
// bytes that belong to the stream, fMallocSize the bytes allocated, and fLength stays at or below
// fMallocSize. WriteAt and a growing SetSize call Reserve before they touch fData, because realloc
// may move the block. ReadAt and WriteAt take their own position and leave fPosition to Seek.
constexpr size_t kDefaultBlockSize = 256;
}  // namespace

BMallocIO::BMallocIO()
    : fBlockSize(kDefaultBlockSize), fMallocSize(0), fLength(0), fData(nullptr), fPosition(0) {}

BMallocIO::~BMallocIO() { free(fData); }

status_t BMallocIO::Reserve(size_t size) {
    if (size <= fMallocSize) return B_OK;
    // Rounds up to whole blocks: 257 bytes with a block size of 256 give (257 + 255) / 256 = 2
    // blocks, so 512 bytes.
    const size_t blocks = (size + fBlockSize - 1) / fBlockSize;
    if (blocks > SIZE_MAX / fBlockSize) return B_NO_MEMORY;
    const size_t newSize = blocks * fBlockSize;
    // The result goes to a local first, since a failed realloc leaves the old block valid and
    // still owned by fData.
    char* data = static_cast<char*>(realloc(fData, newSize));
    if (data == nullptr) return B_NO_MEMORY;
    fData = data;
    fMallocSize = newSize;
    return B_OK;
}

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size) {
    if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
    if (static_cast<size_t>(position) >= fLength) return 0;
    const size_t count = std::min(size, fLength - static_cast<size_t>(position));
    memcpy(buffer, fData + position, count);
    return static_cast<ssize_t>(count);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size) {
    if (position < 0 || (buffer == nullptr && size > 0)) return B_BAD_VALUE;
    if (size == 0) return 0;
    const size_t start = static_cast<size_t>(position);
    if (start > SIZE_MAX - size) return B_BAD_VALUE;
    const status_t status = Reserve(start + size);
    if (status != B_OK) return status;
    // Writing past the end leaves a gap of zeros.
    if (start > fLength) memset(fData + fLength, 0, start - fLength);
    memcpy(fData + start, buffer, size);
    fLength = std::max(fLength, start + size);
    return static_cast<ssize_t>(size);
}

off_t BMallocIO::Seek(off_t position, uint32 seekMode) {
    const off_t target = SeekTarget(position, seekMode, fPosition, static_cast<off_t>(fLength));
    if (target < 0) return B_BAD_VALUE;
    fPosition = target;
    return target;
}

off_t BMallocIO::Position() const { return fPosition; }

// Shrinking to a nonzero size keeps the allocation; growing again clears the bytes from the old
// length on, so cut data does not reappear. Size 0 frees the block. fPosition is left as it is.
status_t BMallocIO::SetSize(off_t size) {
    if (size < 0) return B_BAD_VALUE;
    const size_t newLength = static_cast<size_t>(size);
    if (newLength == 0) {
        free(fData);
        fData = nullptr;
        fMallocSize = fLength = 0;
        return B_OK;
    }
    const status_t status = Reserve(newLength);
    if (status != B_OK) return status;
    if (newLength > fLength) memset(fData + fLength, 0, newLength - fLength);
    fLength = newLength;
    return B_OK;
}

// Reserve divides by the block size, so 0 becomes 1.
void BMallocIO::SetBlockSize(size_t blockSize) { fBlockSize = blockSize > 0 ? blockSize : 1; }

const void* BMallocIO::Buffer() const { return fData; }

size_t BMallocIO::BufferLength() const { return fLength; }
