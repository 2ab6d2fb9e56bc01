// BStatable: every accessor reads the node's stat data through the subclass's GetStat.
#include <Statable.h>

#include <Volume.h>

#include "DeviceNumber.h"

// Turns single questions about a node into one GetStat call, and single changes into one SetStat
// call. Getters check their pointer first, fetch fresh stat data on each call, and write the
// result only when that succeeds. Setters fill one field of a zeroed struct stat and name it with
// a B_STAT_* bit. Nothing is cached here, so two getter calls may see different states of the
// node.
BStatable::~BStatable() {}

// A failed GetStat also gives false, here and in the two tests below, so false does not prove that
// the node is of another kind.
bool BStatable::IsFile() const {
    struct stat st;
    return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BStatable::IsDirectory() const {
    struct stat st;
    return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BStatable::IsSymLink() const {
    struct stat st;
    return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

// The device and inode number together identify the node; an inode number alone is unique only
// within its file system.
status_t BStatable::GetNodeRef(node_ref* ref) const {
    if (ref == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status != B_OK) return status;
    ref->device = wisp_storage::DeviceFromDev(st.st_dev);
    ref->node = static_cast<int64>(st.st_ino);
    return B_OK;
}

status_t BStatable::GetOwner(uid_t* owner) const {
    if (owner == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status == B_OK) *owner = st.st_uid;
    return status;
}

status_t BStatable::SetOwner(uid_t owner) {
    // The other fields are zero but carry no meaning; the mask passed to SetStat selects the one
    // to apply. The setters below work the same way.
    struct stat st = {};
    st.st_uid = owner;
    return SetStat(st, B_STAT_UID);
}

status_t BStatable::GetGroup(gid_t* group) const {
    if (group == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status == B_OK) *group = st.st_gid;
    return status;
}

status_t BStatable::SetGroup(gid_t group) {
    struct stat st = {};
    st.st_gid = group;
    return SetStat(st, B_STAT_GID);
}

status_t BStatable::GetPermissions(mode_t* permissions) const {
    if (permissions == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    // The mask drops the file type bits and keeps the permissions with the set-ID and sticky bits:
    // a mode of 0100644 gives 0644.
    if (status == B_OK) *permissions = st.st_mode & 07777;
    return status;
}

status_t BStatable::SetPermissions(mode_t permissions) {
    struct stat st = {};
    // File type bits in the argument are dropped, so a full st_mode value may be passed.
    st.st_mode = permissions & 07777;
    return SetStat(st, B_STAT_MODE);
}

status_t BStatable::GetSize(off_t* size) const {
    if (size == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status == B_OK) *size = st.st_size;
    return status;
}

status_t BStatable::GetModificationTime(time_t* mtime) const {
    if (mtime == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status == B_OK) *mtime = st.st_mtime;
    return status;
}

status_t BStatable::SetModificationTime(time_t mtime) {
    struct stat st = {};
    st.st_mtime = mtime;
    return SetStat(st, B_STAT_MODIFICATION_TIME);
}

status_t BStatable::GetCreationTime(time_t* ctime) const {
    if (ctime == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status != B_OK) return status;
    // Without a birth time the status change time stands in. It moves when the node's content or
    // attributes change, so the answer may be later than the real creation.
    if (GetBirthTime(ctime) != B_OK) *ctime = st.st_ctime;
    return B_OK;
}

// Linux has no call to set a file's birth time.
status_t BStatable::SetCreationTime(time_t) { return B_UNSUPPORTED; }

status_t BStatable::GetAccessTime(time_t* atime) const {
    if (atime == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status == B_OK) *atime = st.st_atime;
    return status;
}

status_t BStatable::SetAccessTime(time_t atime) {
    struct stat st = {};
    st.st_atime = atime;
    return SetStat(st, B_STAT_ACCESS_TIME);
}

status_t BStatable::GetVolume(BVolume* volume) const {
    if (volume == nullptr) return B_BAD_VALUE;
    struct stat st;
    const status_t status = GetStat(&st);
    if (status != B_OK) return status;
    return volume->SetTo(wisp_storage::DeviceFromDev(st.st_dev));
}

// This version has no birth time to offer, which makes GetCreationTime use st_ctime.
status_t BStatable::GetBirthTime(time_t*) const { return B_UNSUPPORTED; }
