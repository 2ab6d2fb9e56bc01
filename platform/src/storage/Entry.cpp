// BEntry: an entry kept as the real path of its directory plus its leaf name.
#include <Entry.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <Directory.h>
#include <Path.h>

#include "DeviceNumber.h"
#include "DirectoryCache.h"
#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;
#include "PathName.h"
#include "StatChange.h"

using namespace wisp_storage;

namespace {

// rename(2) that refuses to replace an existing target unless clobber is set.
status_t RenamePath(const std::string& from, const std::string& to, bool clobber) {
    // Plain rename(2) replaces an existing target in one step, which is what clobber asks for.
    if (clobber) return rename(from.c_str(), to.c_str()) == 0 ? B_OK : LastErrorStatus();
    // The kernel tests for the target and renames in a single step, so no other process can put a
    // file there in between.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return B_OK;
    }
    // EINVAL is how a file system turns down the flag, and ENOSYS means a kernel without the call.
    // Other errors, an existing target among them, are final.
    if (errno != EINVAL && errno != ENOSYS) return LastErrorStatus();
    // A file system without RENAME_NOREPLACE: test first (not atomic, but the best it allows).
    struct stat st;
    // With lstat a dangling symbolic link at the target still counts as existing.
    if (lstat(to.c_str(), &st) == 0) return B_FILE_EXISTS;
    return rename(from.c_str(), to.c_str()) == 0 ? B_OK : LastErrorStatus();
}

}  // namespace

BEntry::BEntry() : fCStatus(B_NO_INIT) {}

// A constructor cannot return the status of SetTo, so it stays in fCStatus for InitCheck.
// Delegating to BEntry() gives the object a defined state first.
BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse) : BEntry() {
    SetTo(dir, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : BEntry() { SetTo(ref, traverse); }

BEntry::BEntry(const char* path, bool traverse) : BEntry() { SetTo(path, traverse); }

// The object holds a path and no descriptor, so a copy makes no system call.
BEntry::BEntry(const BEntry& entry) : fPath(entry.fPath), fCStatus(entry.fCStatus) {}

BEntry::~BEntry() {}

BEntry& BEntry::operator=(const BEntry& entry) {
    fPath = entry.fPath;
    fCStatus = entry.fCStatus;
    return *this;
}

// Compares stored paths, not inodes, so two hard links to one file are different entries. Two
// entries that both failed to initialise are equal, whatever their status codes.
bool BEntry::operator==(const BEntry& entry) const {
    if (fCStatus != B_OK || entry.fCStatus != B_OK) {
        return fCStatus != B_OK && entry.fCStatus != B_OK;
    }
    return fPath == entry.fPath;
}

status_t BEntry::InitCheck() const { return fCStatus; }

// InitCheck cannot answer this: after Remove, for one, fCStatus is still B_OK. The disk is asked
// on each call, and lstat makes a dangling link count as existing.
bool BEntry::Exists() const {
    struct stat st;
    return fCStatus == B_OK && lstat(fPath.c_str(), &st) == 0;
}

status_t BEntry::GetStat(struct stat* st) const {
    if (st == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    return lstat(fPath.c_str(), st) == 0 ? B_OK : LastErrorStatus();
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse) {
    Unset();
    if (dir == nullptr) return fCStatus = B_BAD_VALUE;
    // An absolute path needs no base, so the state of dir does not matter here; a null dir has
    // already failed.
    if (path != nullptr && path[0] == '/') return SetTo(path, traverse);
    if (dir->InitCheck() != B_OK) return fCStatus = dir->InitCheck();
    std::string dirPath;
    const status_t status = PathOfFd(dir->fFd, &dirPath);
    if (status != B_OK) return fCStatus = status;
    // No path: the entry of the directory itself.
    const bool self = path == nullptr || path[0] == '\0';
    return SetToAbsolute(self ? dirPath : JoinPath(dirPath, path), traverse);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse) {
    Unset();
    // The name must be a single leaf, since with a slash it could lead out of the directory that
    // the ref names.
    if (ref == nullptr || ref->name == nullptr || ref->name[0] == '\0' ||
        strchr(ref->name, '/') != nullptr) {
        return fCStatus = B_BAD_VALUE;
    }
    std::string dirPath;
    // A ref holds no path, only device and inode, so this succeeds for directories the cache still
    // knows, the root and the working directory.
    const status_t status = FindDirectory(ref->device, ref->directory, &dirPath);
    if (status != B_OK) return fCStatus = status;
    // GetRef writes "." for the root, whose leaf is empty; this is the way back to the directory
    // itself.
    const bool self = strcmp(ref->name, ".") == 0;
    return SetToAbsolute(self ? dirPath : JoinPath(dirPath, ref->name), traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse) {
    Unset();
    std::string absolute;
    const status_t status = MakeAbsolute(path, &absolute);
    if (status != B_OK) return fCStatus = status;
    return SetToAbsolute(absolute, traverse);
}

void BEntry::Unset() {
    fPath.clear();
    fCStatus = B_NO_INIT;
}

// The SetTo forms end here once they have an absolute path. fPath is filled only when fCStatus is
// B_OK, and the other methods rely on that when they test the status and then use the path.
status_t BEntry::SetToAbsolute(const std::string& path, bool traverse) {
    std::string resolved;
    fCStatus = ResolveEntry(path, traverse, &resolved);
    fPath = fCStatus == B_OK ? resolved : std::string();
    return fCStatus;
}

// Checks the parent, not the entry: /tmp/new passes when /tmp is a directory, even if new is
// missing. So refs, paths and parents can be had for a file yet to be created.
status_t BEntry::CheckDirectory() const {
    if (fCStatus != B_OK) return fCStatus;
    std::string dir, leaf;
    SplitPath(fPath, &dir, &leaf);
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return LastErrorStatus();
    return S_ISDIR(st.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

status_t BEntry::GetRef(entry_ref* ref) const {
    if (ref == nullptr) return B_BAD_VALUE;
    status_t status = CheckDirectory();
    if (status != B_OK) return status;
    std::string dir, leaf;
    SplitPath(fPath, &dir, &leaf);
    // The root is the entry "." of itself.
    if (leaf.empty()) leaf = ".";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return LastErrorStatus();
    // The name goes in first because this step can run out of memory; set_name then keeps the old
    // name, and the caller's ref is left whole.
    status = ref->set_name(leaf.c_str());
    if (status != B_OK) return status;
    ref->device = DeviceFromDev(st.st_dev);
    ref->directory = static_cast<int64>(st.st_ino);
    // Without this, SetTo(ref) might have no way back from device and inode to the directory's
    // path.
    RememberDirectory(ref->device, ref->directory, dir);
    return B_OK;
}

status_t BEntry::GetPath(BPath* path) const {
    if (path == nullptr) return B_BAD_VALUE;
    const status_t status = CheckDirectory();
    if (status != B_OK) return status;
    return path->SetTo(fPath.c_str());
}

status_t BEntry::GetParent(BEntry* entry) const {
    if (entry == nullptr) return B_BAD_VALUE;
    const status_t status = CheckDirectory();
    if (status != B_OK) return status;
    // The root is its own directory, so without this test a loop that climbs from parent to parent
    // would never end.
    if (fPath == "/") return B_ENTRY_NOT_FOUND;
    std::string dir, leaf;
    SplitPath(fPath, &dir, &leaf);
    return entry->SetTo(dir.c_str());
}

status_t BEntry::GetParent(BDirectory* dir) const {
    if (dir == nullptr) return B_BAD_VALUE;
    const status_t status = CheckDirectory();
    if (status != B_OK) return status;
    if (fPath == "/") return B_ENTRY_NOT_FOUND;
    std::string parent, leaf;
    SplitPath(fPath, &parent, &leaf);
    return dir->SetTo(parent.c_str());
}

// No size is passed, so buffer must have room for B_FILE_NAME_LENGTH bytes. The root gives "/"
// here, although its ref is named ".".
status_t BEntry::GetName(char* buffer) const {
    if (buffer == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string dir, leaf;
    SplitPath(fPath, &dir, &leaf);
    if (leaf.empty()) leaf = "/";
    // Leaves are shorter than B_FILE_NAME_LENGTH: ResolveEntry refuses longer ones.
    memcpy(buffer, leaf.c_str(), leaf.size() + 1);
    return B_OK;
}

status_t BEntry::Rename(const char* path, bool clobber) {
    if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string dir, leaf;
    SplitPath(fPath, &dir, &leaf);
    // A relative path counts from the entry's own directory, not the working directory: with fPath
    // /a/b, the path c means /a/c.
    const std::string target = path[0] == '/' ? std::string(path) : JoinPath(dir, path);
    std::string resolved;
    // The target is not traversed, in line with rename(2), which replaces a link and not what it
    // points to. The status is local, so a failure leaves this entry as it was.
    status_t status = ResolveEntry(target, false, &resolved);
    if (status != B_OK) return status;
    // With clobber off, a rename to the same name would otherwise fail, because the target, the
    // entry itself, exists.
    if (resolved == fPath) return B_OK;
    status = RenamePath(fPath, resolved, clobber);
    if (status == B_OK) fPath = resolved;
    return status;
}

// Turns the move into a Rename to a path below dir; a null path keeps the present leaf. Nothing is
// copied, so a move to another file system fails with the status of the rename error.
status_t BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber) {
    if (dir == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    if (path != nullptr && path[0] == '/') return Rename(path, clobber);
    if (dir->InitCheck() != B_OK) return dir->InitCheck();
    std::string dirPath;
    const status_t status = PathOfFd(dir->fFd, &dirPath);
    if (status != B_OK) return status;
    std::string oldDir, leaf;
    SplitPath(fPath, &oldDir, &leaf);
    return Rename(JoinPath(dirPath, path != nullptr ? path : leaf.c_str()).c_str(), clobber);
}

// fPath and fCStatus stay as they are after a removal, so the object goes on naming the place
// where the entry was.
status_t BEntry::Remove() {
    if (fCStatus != B_OK) return fCStatus;
    struct stat st;
    if (lstat(fPath.c_str(), &st) != 0) return LastErrorStatus();
    // Because of the lstat, a link to a directory is unlinked and its target stays. rmdir fails on
    // a directory that is not empty.
    const int result = S_ISDIR(st.st_mode) ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
    return result == 0 ? B_OK : LastErrorStatus();
}

status_t BEntry::SetStat(const struct stat& st, uint32 what) {
    if (fCStatus != B_OK) return fCStatus;
    return ApplyStat(fPath.c_str(), false, st, what);
}

status_t BEntry::GetBirthTime(time_t* btime) const {
    if (fCStatus != B_OK) return fCStatus;
    struct statx stx;
    // A symbolic link gives its own birth time, not that of its target.
    if (statx(AT_FDCWD, fPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) != 0) {
        return LastErrorStatus();
    }
    // statx can succeed on a file system that has no birth times; stx_mask tells which fields were
    // really filled in.
    if ((stx.stx_mask & STATX_BTIME) == 0) return B_UNSUPPORTED;
    *btime = stx.stx_btime.tv_sec;
    return B_OK;
}

// The last component of path need not exist, as GetRef checks only its directory. GetRef also
// remembers that directory, which lets the ref be turned back into an entry.
status_t get_ref_for_path(const char* path, entry_ref* ref) {
    if (path == nullptr || ref == nullptr) return B_BAD_VALUE;
    BEntry entry(path);
    const status_t status = entry.InitCheck();
    return status != B_OK ? status : entry.GetRef(ref);
}
