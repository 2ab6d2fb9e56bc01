// BDataIO and BPositionIO: the stream interfaces, with BPositionIO's sequential access built
// on its random access.
#include <DataIO.h>

#include <stdio.h>

BDataIO::BDataIO() {}

BDataIO::~BDataIO() {}

BPositionIO::BPositionIO() {}

BPositionIO::~BPositionIO() {}

ssize_t BPositionIO::Read(void* buffer, size_t size) {
    const off_t position = Position();
    if (position < 0) return static_cast<ssize_t>(position);
    const ssize_t result = ReadAt(position, buffer, size);
    if (result > 0) Seek(result, SEEK_CUR);
    return result;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size) {
    const off_t position = Position();
    if (position < 0) return static_cast<ssize_t>(position);
    const ssize_t result = WriteAt(position, buffer, size);
    if (result > 0) Seek(result, SEEK_CUR);
    return result;
}

status_t BPositionIO::SetSize(off_t) { return B_ERROR; }

status_t BPositionIO::GetSize(off_t* size) const {
    if (size == nullptr) return B_BAD_VALUE;
    // Seeking is not const, but the position is put back as it was.
    BPositionIO* self = const_cast<BPositionIO*>(this);
    const off_t position = Position();
    if (position < 0) return static_cast<status_t>(position);
    const off_t end = self->Seek(0, SEEK_END);
    self->Seek(position, SEEK_SET);
    if (end < 0) return static_cast<status_t>(end);
    *size = end;
    return B_OK;
}
