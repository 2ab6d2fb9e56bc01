// BFile: a BNode opened with the caller's mode, read and written through its descriptor.
#include <File.h>

#include <fcntl.h>
#include <unistd.h>

#include <Directory.h>
#include <Entry.h>

#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;


namespace {
// Opens files and moves bytes through the descriptor held by BNode. The SetTo forms end in
// OpenFile, which checks the mode against these bits, opens the node, turns directories away and
// records the mode only on success. The constructors run SetTo, so their failures show up in
// InitCheck. The reading, writing and seeking methods test fCStatus first and return either a
// count or position, or a status code in its place.
constexpr uint32 kKnownModes = O_ACCMODE | B_FAIL_IF_EXISTS | B_CREATE_FILE | B_ERASE_FILE |
                               B_OPEN_AT_END;
}  // namespace

BFile::BFile() : fMode(0) {}

BFile::BFile(const BFile& file) : BFile() { *this = file; }

BFile::BFile(const entry_ref* ref, uint32 openMode) : BFile() { SetTo(ref, openMode); }

BFile::BFile(const BEntry* entry, uint32 openMode) : BFile() { SetTo(entry, openMode); }

BFile::BFile(const char* path, uint32 openMode) : BFile() { SetTo(path, openMode); }

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode) : BFile() {
    SetTo(dir, path, openMode);
}

BFile::~BFile() {}

BFile& BFile::operator=(const BFile& file) {
    if (this != &file) {
        BNode::operator=(file);
        // The base assignment can fail and leaves its outcome in fCStatus; the mode is taken over
        // only when there is an open file to go with it.
        fMode = fCStatus == B_OK ? file.fMode : 0;
    }
    return *this;
}

status_t BFile::OpenFile(int dirFd, const char* path, uint32 openMode) {
    Unset();
    // The access mode is a number, not two flags: 0, 1 and 2 are read, write and both. A mode of 3
    // fills O_ACCMODE and is refused.
    if ((openMode & ~kKnownModes) != 0 || (openMode & O_ACCMODE) == O_ACCMODE) {
        return fCStatus = B_BAD_VALUE;
    }
    // O_CLOEXEC keeps the descriptor out of programs started with exec, and O_NOCTTY stops a
    // terminal opened by path from becoming the controlling one.
    status_t status = OpenNode(dirFd, path, static_cast<int>(openMode) | O_CLOEXEC | O_NOCTTY,
                               false);
    if (status == B_OK) {
        struct stat st;
        // Opening a directory for reading succeeds on Linux, so the kind of node has to be tested
        // after the open.
        if (fstat(Fd(), &st) != 0) {
            status = LastErrorStatus();
        } else if (S_ISDIR(st.st_mode)) {
            status = B_IS_A_DIRECTORY;
        }
    }
    // Set again here because the directory test can turn a successful open into a failure; the
    // descriptor is then closed.
    fCStatus = status;
    if (status != B_OK) {
        CloseFd();
        return status;
    }
    fMode = openMode;
    return B_OK;
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode) {
    Unset();
    if (ref == nullptr) return fCStatus = B_BAD_VALUE;
    BEntry entry(ref);
    // An entry that could not be set up from ref is caught by the InitCheck in this call, which
    // passes its status on.
    return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode) {
    Unset();
    if (entry == nullptr) return fCStatus = B_BAD_VALUE;
    if (entry->InitCheck() != B_OK) return fCStatus = entry->InitCheck();
    return OpenFile(AT_FDCWD, entry->fPath.c_str(), openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode) {
    return OpenFile(AT_FDCWD, path, openMode);
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode) {
    Unset();
    if (dir == nullptr || path == nullptr) return fCStatus = B_BAD_VALUE;
    if (path[0] == '/') return OpenFile(AT_FDCWD, path, openMode);
    if (dir->InitCheck() != B_OK) return fCStatus = dir->InitCheck();
    // The directory's descriptor is the base for a relative path, so the working directory plays
    // no part.
    return OpenFile(dir->fFd, path, openMode);
}

void BFile::Unset() {
    BNode::Unset();
    fMode = 0;
}

bool BFile::IsReadable() const {
    // Read-only is 0 and cannot be tested as a bit, so both tests work by exclusion, and a
    // read-write file passes each of them.
    return fCStatus == B_OK && (fMode & O_ACCMODE) != B_WRITE_ONLY;
}

bool BFile::IsWritable() const {
    return fCStatus == B_OK && (fMode & O_ACCMODE) != B_READ_ONLY;
}

// The count may be smaller than size, and 0 means the end of the file.
ssize_t BFile::Read(void* buffer, size_t size) {
    if (fCStatus != B_OK) return fCStatus;
    const ssize_t result = read(Fd(), buffer, size);
    return result >= 0 ? result : LastErrorStatus();
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size) {
    if (fCStatus != B_OK) return fCStatus;
    if (position < 0) return B_BAD_VALUE;
    // pread leaves the file position alone, so ReadAt does not disturb a sequence of Read calls.
    const ssize_t result = pread(Fd(), buffer, size, position);
    return result >= 0 ? result : LastErrorStatus();
}

ssize_t BFile::Write(const void* buffer, size_t size) {
    if (fCStatus != B_OK) return fCStatus;
    const ssize_t result = write(Fd(), buffer, size);
    return result >= 0 ? result : LastErrorStatus();
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size) {
    if (fCStatus != B_OK) return fCStatus;
    if (position < 0) return B_BAD_VALUE;
    // Like ReadAt, this does not move the position that Read and Write use.
    const ssize_t result = pwrite(Fd(), buffer, size, position);
    return result >= 0 ? result : LastErrorStatus();
}

off_t BFile::Seek(off_t offset, uint32 seekMode) {
    if (fCStatus != B_OK) return fCStatus;
    // seekMode goes to lseek unchanged, so it must have the value of a SEEK_ constant. The result
    // is the new position from the start of the file.
    const off_t result = lseek(Fd(), offset, static_cast<int>(seekMode));
    return result >= 0 ? result : LastErrorStatus();
}

off_t BFile::Position() const {
    if (fCStatus != B_OK) return fCStatus;
    // Moving by 0 from the current place reports the position without changing it.
    const off_t result = lseek(Fd(), 0, SEEK_CUR);
    return result >= 0 ? result : LastErrorStatus();
}

status_t BFile::SetSize(off_t size) {
    if (fCStatus != B_OK) return fCStatus;
    if (size < 0) return B_BAD_VALUE;
    // ftruncate on a read-only descriptor would give EINVAL; this test names the real cause.
    if (!IsWritable()) return B_PERMISSION_DENIED;
    return ftruncate(Fd(), size) == 0 ? B_OK : LastErrorStatus();
}

status_t BFile::GetSize(off_t* size) const { return BStatable::GetSize(size); }
