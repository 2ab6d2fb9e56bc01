// BDirectory: a directory descriptor for lookups (the *at calls) and a stream of its own for
// the iteration, so that copies of a directory iterate independently.
#include <Directory.h>

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Entry.h>
#include <File.h>

#include "DeviceNumber.h"
#include "DirectoryCache.h"
#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;
#include "PathName.h"

#ifndef STATX_ATTR_MOUNT_ROOT
// Opens directories, looks up and creates entries relative to them, and iterates over their
// contents. The SetTo overloads end in OpenDirectory, which sets the node's descriptor and
// fCStatus and records the directory's path, so that a node_ref can be resolved to it later.
// Lookups use that descriptor, while iteration uses fDirStream, which NextRecord opens on first
// need. The GetNext methods and CountEntries share that one stream and so its position.
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

using namespace wisp_storage;

namespace {

// O_DIRECTORY makes the open itself fail for anything but a directory, so no separate check of the
// kind is needed afterwards.
constexpr int kDirectoryOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool IsDotOrDotDot(const char* name) {
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

// Whatever is neither a directory nor a symbolic link counts as a file, devices and sockets
// included. Links are recognised only if the mode was read without following them.
bool KindMatches(mode_t mode, int32 nodeFlags) {
    int32 flavor = B_FILE_NODE;
    if (S_ISDIR(mode)) {
        flavor = B_DIRECTORY_NODE;
    } else if (S_ISLNK(mode)) {
        flavor = B_SYMLINK_NODE;
    }
    return (nodeFlags & flavor) != 0;
}

}  // namespace

BDirectory::BDirectory() : fDirStream(nullptr) {}

BDirectory::BDirectory(const BDirectory& dir) : BDirectory() { *this = dir; }

// Delegating to the default constructor makes fDirStream null before SetTo runs; a failed open
// reaches CloseFd, which would otherwise pass an unset pointer to closedir.
BDirectory::BDirectory(const entry_ref* ref) : BDirectory() { SetTo(ref); }

BDirectory::BDirectory(const node_ref* nref) : BDirectory() { SetTo(nref); }

BDirectory::BDirectory(const BEntry* entry) : BDirectory() { SetTo(entry); }

BDirectory::BDirectory(const char* path) : BDirectory() { SetTo(path); }

BDirectory::BDirectory(const BDirectory* dir, const char* path) : BDirectory() {
    SetTo(dir, path);
}

BDirectory::~BDirectory() {
    // The base class's destructor cannot reach this class's CloseFd any more.
    if (fDirStream != nullptr) closedir(fDirStream);
    fDirStream = nullptr;
}

BDirectory& BDirectory::operator=(const BDirectory& dir) {
    // Only the node part is assigned. The stream and its position are not taken from dir, so
    // iterating the copy does not move the original.
    if (this != &dir) BNode::operator=(dir);
    return *this;
}

status_t BDirectory::OpenDirectory(int dirFd, const char* path) {
    Unset();
    status_t status = OpenNode(dirFd, path, kDirectoryOpenFlags, false);
    std::string realPath;
    struct stat st;
    if (status == B_OK && fstat(Fd(), &st) != 0) status = LastErrorStatus();
    // Device and inode come from the open descriptor, so they belong to the directory that was
    // really opened. A path that cannot be found is no error: the directory is open all the same
    // and just goes unrecorded.
    if (status == B_OK && PathOfFd(Fd(), &realPath) == B_OK) {
        RememberDirectory(DeviceFromDev(st.st_dev), static_cast<int64>(st.st_ino), realPath);
    }
    if (status != B_OK) CloseFd();
    return fCStatus = status;
}

status_t BDirectory::SetTo(const entry_ref* ref) {
    Unset();
    if (ref == nullptr) return fCStatus = B_BAD_VALUE;
    BEntry entry(ref);
    return SetTo(&entry);
}

status_t BDirectory::SetTo(const node_ref* nref) {
    Unset();
    if (nref == nullptr) return fCStatus = B_BAD_VALUE;
    std::string path;
    // A node_ref holds no path, so the directory has to be found by its device and inode number
    // before it can be opened.
    status_t status = FindDirectory(nref->device, nref->node, &path);
    if (status == B_OK) status = OpenDirectory(AT_FDCWD, path.c_str());
    // The path may have been given to another directory between the lookup and the open.
    node_ref opened;
    if (status == B_OK && (GetNodeRef(&opened) != B_OK || opened != *nref)) {
        Unset();
        status = B_ENTRY_NOT_FOUND;
    }
    // OpenDirectory has already set fCStatus to B_OK when the comparison fails, so the final
    // status must be stored over it.
    return fCStatus = status;
}

status_t BDirectory::SetTo(const BEntry* entry) {
    Unset();
    if (entry == nullptr) return fCStatus = B_BAD_VALUE;
    if (entry->InitCheck() != B_OK) return fCStatus = entry->InitCheck();
    return OpenDirectory(AT_FDCWD, entry->fPath.c_str());
}

status_t BDirectory::SetTo(const char* path) { return OpenDirectory(AT_FDCWD, path); }

status_t BDirectory::SetTo(const BDirectory* dir, const char* path) {
    Unset();
    if (dir == nullptr || path == nullptr) return fCStatus = B_BAD_VALUE;
    // An absolute path does not depend on dir, so it works even when dir is not initialised; a
    // null dir is still refused.
    if (path[0] == '/') return OpenDirectory(AT_FDCWD, path);
    if (dir->InitCheck() != B_OK) return fCStatus = dir->InitCheck();
    // dir may be this very object: open relative to a copy of its descriptor.
    const int dirFd = fcntl(dir->Fd(), F_DUPFD_CLOEXEC, 0);
    if (dirFd < 0) return fCStatus = LastErrorStatus();
    const status_t status = OpenDirectory(dirFd, path);
    close(dirFd);
    return status;
}

void BDirectory::Unset() { BNode::Unset(); }

void BDirectory::CloseFd() {
    // The stream has a descriptor of its own, which closing the node's would leave open. If it
    // were kept, the next iteration would go on in the old directory.
    if (fDirStream != nullptr) closedir(fDirStream);
    fDirStream = nullptr;
    BNode::CloseFd();
}

status_t BDirectory::CurrentPath(std::string* path) const {
    if (fCStatus != B_OK) return fCStatus;
    // The path is asked for from the open descriptor on each call; no copy is kept in the object.
    return PathOfFd(Fd(), path);
}

status_t BDirectory::GetEntry(BEntry* entry) const {
    if (entry == nullptr) return B_BAD_VALUE;
    entry->Unset();
    std::string path;
    const status_t status = CurrentPath(&path);
    return status != B_OK ? status : entry->SetTo(path.c_str());
}

bool BDirectory::IsRootDirectory() const {
    if (fCStatus != B_OK) return false;
    struct statx stx;
    // The mask tells whether the kernel reports this attribute at all. Without that bit, a cleared
    // attribute says nothing and the older test below has to decide.
    if (statx(Fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS, &stx) == 0 &&
        (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0) {
        return (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    // Kernels before 5.8: a mount point lies on another device than its parent, and the root
    // of the system is its own parent.
    struct stat self, parent;
    if (fstat(Fd(), &self) != 0 || fstatat(Fd(), "..", &parent, 0) != 0) return false;
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const {
    if (path == nullptr || entry == nullptr) return B_BAD_VALUE;
    const status_t status = entry->SetTo(this, path, traverse);
    if (status != B_OK) return status;
    // SetTo alone does not prove that anything is there, so existence is tested separately, and an
    // entry for a missing name is not left with the caller.
    if (!entry->Exists()) {
        entry->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    return B_OK;
}

bool BDirectory::Contains(const char* path, int32 nodeFlags) const {
    if (path == nullptr || fCStatus != B_OK) return false;
    if (path[0] == '/') {
        BEntry entry(path);
        return Contains(&entry, nodeFlags);
    }
    struct stat st;
    // The last component is not followed if it is a link, so a link to a directory matches
    // B_SYMLINK_NODE and not B_DIRECTORY_NODE.
    return fstatat(Fd(), path, &st, AT_SYMLINK_NOFOLLOW) == 0 && KindMatches(st.st_mode, nodeFlags);
}

bool BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const {
    if (entry == nullptr || entry->InitCheck() != B_OK) return false;
    std::string dirPath;
    if (CurrentPath(&dirPath) != B_OK) return false;
    // The closing slash keeps siblings out: "/a/b" becomes "/a/b/", which "/a/bc" does not start
    // with. The root already ends in a slash, and "//" would match no normal path.
    const std::string prefix = dirPath == "/" ? dirPath : dirPath + "/";
    const std::string& entryPath = entry->fPath;
    // An entry no longer than the prefix cannot lie below it, which also rules out the directory
    // itself. Entries at any depth below it do count.
    if (entryPath.size() <= prefix.size() || entryPath.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    struct stat st;
    return entry->GetStat(&st) == B_OK && KindMatches(st.st_mode, nodeFlags);
}

status_t BDirectory::GetStatFor(const char* path, struct stat* st) const {
    if (path == nullptr || st == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    return fstatat(Fd(), path, st, AT_SYMLINK_NOFOLLOW) == 0 ? B_OK : LastErrorStatus();
}

// Returns the next record other than "." and "..". Null with B_OK in status means the end, null
// with anything else an error, so callers must look at both. The record belongs to the stream and
// may be overwritten by the next read.
struct dirent* BDirectory::NextRecord(status_t* status) {
    *status = fCStatus;
    if (fCStatus != B_OK) return nullptr;
    if (fDirStream == nullptr) {
        // A description of its own: a duplicate would share the position with every copy.
        const int fd = openat(Fd(), ".", kDirectoryOpenFlags);
        if (fd < 0) {
            *status = LastErrorStatus();
            return nullptr;
        }
        // From here the stream owns fd and closedir closes it. Only when fdopendir fails is fd
        // still to be closed here, after the error has been taken from errno, which close may
        // change.
        fDirStream = fdopendir(fd);
        if (fDirStream == nullptr) {
            *status = LastErrorStatus();
            close(fd);
            return nullptr;
        }
    }
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It leaves errno alone at the end, so an old value would look like a failure.
        errno = 0;
        struct dirent* record = readdir(fDirStream);
        if (record == nullptr) {
            *status = errno == 0 ? B_OK : LastErrorStatus();
            // glibc turns the kernel's ENOENT for a removed directory into a plain end; a
            // removed directory has no links left.
            struct stat st;
            if (*status == B_OK && fstat(dirfd(fDirStream), &st) == 0 && st.st_nlink == 0) {
                *status = B_ENTRY_NOT_FOUND;
            }
            return nullptr;
        }
        if (!IsDotOrDotDot(record->d_name)) {
            *status = B_OK;
            return record;
        }
    }
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse) {
    if (entry == nullptr) return B_BAD_VALUE;
    entry->Unset();
    status_t status;
    const struct dirent* record = NextRecord(&status);
    if (record == nullptr) return status == B_OK ? B_ENTRY_NOT_FOUND : status;
    // The record is used up even if SetTo fails, so the next call goes on with the following
    // entry.
    return entry->SetTo(this, record->d_name, traverse);
}

status_t BDirectory::GetNextRef(entry_ref* ref) {
    if (ref == nullptr) return B_BAD_VALUE;
    status_t status;
    const struct dirent* record = NextRecord(&status);
    if (record == nullptr) return status == B_OK ? B_ENTRY_NOT_FOUND : status;
    node_ref self;
    status = GetNodeRef(&self);
    // The name is the step that can fail, so it is set before device and directory; both of these
    // are the numbers of this directory, not of the entry.
    if (status == B_OK) status = ref->set_name(record->d_name);
    if (status != B_OK) return status;
    ref->device = self.device;
    ref->directory = self.node;
    return B_OK;
}

int32 BDirectory::GetNextDirents(struct dirent* buffer, size_t length, int32 count) {
    if (buffer == nullptr || length < sizeof(struct dirent)) return B_BAD_VALUE;
    // Room is counted in whole structs: with 280-byte records, a 600-byte buffer takes 2.
    const size_t room = length / sizeof(struct dirent);
    int32 filled = 0;
    while (filled < count && static_cast<size_t>(filled) < room) {
        status_t status;
        const struct dirent* record = NextRecord(&status);
        if (record == nullptr) {
            // An error after some records were stored is not returned by this call; the caller
            // gets those records. A plain end with nothing stored gives 0.
            if (status != B_OK && filled == 0) return status;
            break;
        }
        buffer[filled] = *record;
        // The copies lie one struct apart, so the length is set to that distance; a caller that
        // steps by d_reclen then lands on the next copy.
        buffer[filled].d_reclen = sizeof(struct dirent);
        filled++;
    }
    return filled;
}

status_t BDirectory::Rewind() {
    if (fCStatus != B_OK) return fCStatus;
    // Without a stream there is nothing to do, since the first read opens one at the beginning.
    if (fDirStream != nullptr) rewinddir(fDirStream);
    return B_OK;
}

int32 BDirectory::CountEntries() {
    // Counting reads the same stream as the GetNext methods, so it starts from the beginning and
    // rewinds again afterwards: an iteration under way starts over after this call.
    status_t status = Rewind();
    if (status != B_OK) return status;
    int32 count = 0;
    while (NextRecord(&status) != nullptr) count++;
    Rewind();
    return status == B_OK ? count : status;
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir) {
    if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
    if (path[0] != '/' && fCStatus != B_OK) return fCStatus;
    // An absolute path needs no open directory, so it also works on an object that is not
    // initialised.
    const int dirFd = path[0] == '/' ? AT_FDCWD : Fd();
    // The process's umask narrows 0777. A name that already exists is an error here, unlike in
    // create_directory.
    if (mkdirat(dirFd, path, 0777) != 0) return LastErrorStatus();
    // If SetTo fails, its status is returned but the new directory stays on disk.
    return dir != nullptr ? dir->SetTo(this, path) : B_OK;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists) {
    if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
    // Unless failIfExists is set, an existing file is opened and emptied.
    const uint32 mode =
        B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
    BFile local;
    // When the caller wants no BFile, the local one creates the file and closes it on return.
    BFile* target = file != nullptr ? file : &local;
    return target->SetTo(this, path, mode);
}

status_t create_directory(const char* path, mode_t mode) {
    std::string absolute, normalized;
    status_t status = MakeAbsolute(path, &absolute);
    if (status == B_OK) status = NormalizeLexically(absolute, &normalized);
    if (status != B_OK) return status;
    // Makes each leading part in turn: for "/a/b/c" these are "/a", "/a/b" and the whole path, for
    // which find returns npos. The search starts at 1 to step over the root's slash. Parts already
    // made stay when a later one fails.
    for (size_t slash = normalized.find('/', 1);; slash = normalized.find('/', slash + 1)) {
        const std::string prefix = normalized.substr(0, slash);
        // An existing name is accepted at every level, also when another process has just made it.
        // The stat below then checks that it is a directory, following links, so a link to a
        // directory will do.
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return LastErrorStatus();
        struct stat st;
        if (stat(prefix.c_str(), &st) != 0) return LastErrorStatus();
        if (!S_ISDIR(st.st_mode)) return B_NOT_A_DIRECTORY;
        if (slash == std::string::npos) return B_OK;
    }
}
