// BNode: opening a node, its stat data, locking and syncing. Attributes are in
// NodeAttributes.cpp.
#include <Node.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <Directory.h>
#include <Entry.h>

#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;
#include "PathName.h"
#include "StatChange.h"

using namespace wisp_storage;

namespace {

// Reading a node's data is never needed, so FIFOs must not block and terminals must not
// become the controlling terminal.
constexpr int kNodeOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Devices, FIFOs and sockets are opened as path-only descriptors: opening them for real can
// have effects (a tape rewinds, a FIFO's writer sees a reader).
bool IsSpecialNode(int dirFd, const char* path, int flags) {
    struct stat st;
    const int statFlags = (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0;
    // A node that cannot be examined counts as ordinary, so that the open that follows reports the
    // error. The link flag must match that of the open, or a link to a device would be judged by
    // the wrong node.
    if (fstatat(dirFd, path, &st, statFlags) != 0) return false;
    return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) ||
           S_ISSOCK(st.st_mode);
}

}  // namespace

BNode::BNode()
    : fCStatus(B_NO_INIT),
      fFd(-1),
      fPathOnly(false),
      fLocked(false),
      fAttrsListed(false),
      fAttrCursor(0) {}

BNode::BNode(const entry_ref* ref) : BNode() { SetTo(ref); }

BNode::BNode(const BEntry* entry) : BNode() { SetTo(entry); }

BNode::BNode(const char* path) : BNode() { SetTo(path); }

BNode::BNode(const BDirectory* dir, const char* path) : BNode() { SetTo(dir, path); }

BNode::BNode(const BNode& node) : BNode() { *this = node; }

BNode::~BNode() { CloseFd(); }

BNode& BNode::operator=(const BNode& node) {
    // Self-assignment has to leave early, as Unset would close the very descriptor that is to be
    // duplicated.
    if (this == &node) return *this;
    Unset();
    if (node.fFd >= 0) {
        const int fd = fcntl(node.fFd, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            fCStatus = LastErrorStatus();
            return *this;
        }
        // The path-only mark must travel with the descriptor, because the attribute calls choose
        // their system call by it. The lock mark and the attribute listing are not copied; the
        // copy starts without them.
        AdoptFd(fd, node.fPathOnly);
    }
    fCStatus = node.fCStatus;
    return *this;
}

bool BNode::operator==(const BNode& node) const {
    if (fCStatus != B_OK || node.fCStatus != B_OK) {
        return fCStatus != B_OK && node.fCStatus != B_OK;
    }
    // Device and inode number together identify a node, so two hard links to one file are equal.
    struct stat mine, theirs;
    if (GetStat(&mine) != B_OK || node.GetStat(&theirs) != B_OK) return false;
    return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

status_t BNode::InitCheck() const { return fCStatus; }

status_t BNode::GetStat(struct stat* st) const {
    if (st == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    return fstat(fFd, st) == 0 ? B_OK : LastErrorStatus();
}

status_t BNode::SetTo(const entry_ref* ref) {
    Unset();
    if (ref == nullptr) return fCStatus = B_BAD_VALUE;
    BEntry entry(ref);
    return SetTo(&entry);
}

status_t BNode::SetTo(const BEntry* entry) {
    Unset();
    if (entry == nullptr) return fCStatus = B_BAD_VALUE;
    if (entry->InitCheck() != B_OK) return fCStatus = entry->InitCheck();
    // O_NOFOLLOW makes an entry that is a symbolic link open as the link itself. The overloads
    // that take a path follow it to its target.
    return fCStatus = OpenNode(AT_FDCWD, entry->fPath.c_str(), kNodeOpenFlags | O_NOFOLLOW, true);
}

status_t BNode::SetTo(const char* path) {
    Unset();
    return fCStatus = OpenNode(AT_FDCWD, path, kNodeOpenFlags, true);
}

status_t BNode::SetTo(const BDirectory* dir, const char* path) {
    Unset();
    if (dir == nullptr || path == nullptr) return fCStatus = B_BAD_VALUE;
    // An absolute path does not need the directory, so its state matters only for a relative one.
    if (path[0] != '/' && dir->InitCheck() != B_OK) return fCStatus = dir->InitCheck();
    const int dirFd = path[0] == '/' ? AT_FDCWD : dir->fFd;
    return fCStatus = OpenNode(dirFd, path, kNodeOpenFlags, true);
}

void BNode::Unset() {
    CloseFd();
    fCStatus = B_NO_INIT;
}

// Leaves fCStatus to the callers, which assign the result to it. On failure no descriptor is
// adopted.
status_t BNode::OpenNode(int dirFd, const char* path, int flags, bool pathFallback) {
    if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
    const int pathOnlyFlags = O_PATH | O_CLOEXEC | (flags & O_NOFOLLOW);
    int fd = -1;
    bool pathOnly = false;
    if (pathFallback && IsSpecialNode(dirFd, path, flags)) {
        fd = openat(dirFd, path, pathOnlyFlags);
        pathOnly = true;
    } else {
        fd = openat(dirFd, path, flags, 0666);
        // ELOOP under O_NOFOLLOW: the entry is a symbolic link, which is a node of its own.
        const bool linkItself = (flags & O_NOFOLLOW) != 0 && errno == ELOOP;
        // A file that may not be read can still be opened path-only, which is enough for GetStat.
        // The value of errno counts only when the open has failed, hence the test of fd first.
        if (fd < 0 && pathFallback && (errno == EACCES || linkItself)) {
            fd = openat(dirFd, path, pathOnlyFlags);
            pathOnly = true;
        }
    }
    if (fd < 0) return LastErrorStatus();
    AdoptFd(fd, pathOnly);
    return B_OK;
}

void BNode::AdoptFd(int fd, bool pathOnly) {
    // Takes over ownership of fd. CloseFd resets fPathOnly, so the new values have to be set after
    // it.
    CloseFd();
    fFd = fd;
    fPathOnly = pathOnly;
}

void BNode::CloseFd() {
    // All the state below belongs to the descriptor: a lock mark or a list of attribute names kept
    // past this point would be applied to the next node.
    if (fFd >= 0) close(fFd);
    fFd = -1;
    fPathOnly = false;
    fLocked = false;
    fAttrsListed = false;
    fAttrCursor = 0;
    fAttrNames.clear();
}

status_t BNode::Lock() {
    if (fCStatus != B_OK) return fCStatus;
    // A second flock on the same open file would succeed, so the flag is what makes a repeated
    // Lock report B_BUSY. LOCK_NB gives the same answer at once when someone else holds the lock,
    // instead of waiting.
    if (fLocked) return B_BUSY;
    if (flock(fFd, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? B_BUSY : LastErrorStatus();
    }
    fLocked = true;
    return B_OK;
}

status_t BNode::Unlock() {
    if (fCStatus != B_OK) return fCStatus;
    if (!fLocked) return B_BAD_VALUE;
    if (flock(fFd, LOCK_UN) != 0) return LastErrorStatus();
    fLocked = false;
    return B_OK;
}

status_t BNode::Sync() {
    if (fCStatus != B_OK) return fCStatus;
    return fsync(fFd) == 0 ? B_OK : LastErrorStatus();
}

// The caller owns the returned descriptor and must close it. Failure is -1, not a status code.
int BNode::Dup() {
    if (fCStatus != B_OK) return -1;
    return fcntl(fFd, F_DUPFD_CLOEXEC, 0);
}

status_t BNode::SetStat(const struct stat& st, uint32 what) {
    if (fCStatus != B_OK) return fCStatus;
    return ApplyStat(ProcFdPath(fFd).c_str(), true, st, what);
}

status_t BNode::GetBirthTime(time_t* btime) const {
    if (fCStatus != B_OK) return fCStatus;
    struct statx stx;
    // The empty path with AT_EMPTY_PATH asks about the descriptor itself, which works for
    // path-only ones too.
    if (statx(fFd, "", AT_EMPTY_PATH, STATX_BTIME, &stx) != 0) return LastErrorStatus();
    // The call succeeds even where the file system keeps no birth time; only the mask shows
    // whether the field was filled in.
    if ((stx.stx_mask & STATX_BTIME) == 0) return B_UNSUPPORTED;
    *btime = stx.stx_btime.tv_sec;
    return B_OK;
}
