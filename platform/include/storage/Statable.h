// BStatable: the stat-based view of a node (owner, permissions, size, times, kind, volume)
// shared by nodes and entries.
#ifndef _STATABLE_H
#define _STATABLE_H

#include <sys/stat.h>
#include <time.h>

#include <SupportDefs.h>

class BVolume;

// A node by device and inode number. The device is the kernel's 32-bit device number (major in
// bits 8..19, minor in bits 0..7 and 20..31), the same number an entry_ref carries.
struct node_ref {
    node_ref() : device(-1), node(-1) {}
    node_ref(int32 device, int64 node) : device(device), node(node) {}

    bool operator==(const node_ref& other) const {
        return device == other.device && node == other.node;
    }
    bool operator!=(const node_ref& other) const { return !(*this == other); }

    int32 device;
    int64 node;
};

// The fields that a change of stat data names.
enum {
    B_STAT_MODE = 0x0001,
    B_STAT_UID = 0x0002,
    B_STAT_GID = 0x0004,
    B_STAT_ACCESS_TIME = 0x0010,
    B_STAT_MODIFICATION_TIME = 0x0020
};

class BStatable {
public:
    virtual ~BStatable();

    // The node's stat data; the one accessor every other one is built on.
    virtual status_t GetStat(struct stat* st) const = 0;

    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

    status_t GetNodeRef(node_ref* ref) const;

    status_t GetOwner(uid_t* owner) const;
    status_t SetOwner(uid_t owner);
    status_t GetGroup(gid_t* group) const;
    status_t SetGroup(gid_t group);
    // The permission bits (the twelve low bits of the mode); the file type bits are not set.
    status_t GetPermissions(mode_t* permissions) const;
    status_t SetPermissions(mode_t permissions);
    status_t GetSize(off_t* size) const;

    status_t GetModificationTime(time_t* mtime) const;
    status_t SetModificationTime(time_t mtime);
    // The birth time where the file system records it (statx), otherwise the status change
    // time. Linux cannot set a birth time, so SetCreationTime gives B_UNSUPPORTED.
    status_t GetCreationTime(time_t* ctime) const;
    status_t SetCreationTime(time_t ctime);
    status_t GetAccessTime(time_t* atime) const;
    status_t SetAccessTime(time_t atime);

    status_t GetVolume(BVolume* volume) const;

protected:
    // Applies the fields of st named by what to the node.
    virtual status_t SetStat(const struct stat& st, uint32 what) = 0;
    // The birth time in seconds, or B_UNSUPPORTED when the file system keeps none.
    virtual status_t GetBirthTime(time_t* btime) const;
};

#endif  // _STATABLE_H
