// BVolume: a device number looked up in the mount table, sized with statvfs.
#include <Volume.h>

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <Directory.h>

#include <fstream>

#include "DeviceNumber.h"
#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;
#include "MountTable.h"
#include "PathName.h"

using namespace wisp_storage;

namespace {

// File systems whose content lives in memory only and is gone at the next boot.
constexpr const char* kMemoryFileSystems[] = {
    "tmpfs",      "ramfs",    "proc",   "sysfs",   "devtmpfs",   "devpts",     "cgroup",
    "cgroup2",    "securityfs", "debugfs", "tracefs", "mqueue",   "hugetlbfs",  "bpf",
    "configfs",   "fusectl",  "binfmt_misc", "nsfs", "rpc_pipefs", "selinuxfs", "autofs",
};

// File systems served by other machines.
constexpr const char* kNetworkFileSystems[] = {
    "nfs",        "nfs4",      "cifs",     "smb3",       "smbfs",     "9p",
    "afs",        "ceph",      "glusterfs", "lustre",    "gpfs",      "coda",
    "fuse.sshfs", "fuse.glusterfs", "fuse.s3fs", "fuse.rclone", "fuse.davfs",
};

// The array size is deduced from the argument, so a table can grow without a count to maintain.
// Names are compared whole and with case: "nfs" does not match "nfsd".
template <size_t N>
bool IsListed(const char* const (&table)[N], const std::string& name) {
    for (const char* entry : table) {
        if (name == entry) return true;
    }
    return false;
}

// Compares whole items between commas, so "ro" is found in "ro,noatime" but not in
// "errors=remount-ro", which a plain substring search would accept.
bool HasOption(const std::string& options, const char* option) {
    const std::string wanted = option;
    size_t start = 0;
    while (start <= options.size()) {
        size_t end = options.find(',', start);
        if (end == std::string::npos) end = options.size();
        if (options.compare(start, end - start, wanted) == 0) return true;
        start = end + 1;
    }
    return false;
}

// udev names a label's link with \xHH escapes for blanks and slashes.
std::string DecodeLabel(const std::string& name) {
    std::string label;
    for (size_t i = 0; i < name.size(); i++) {
        // Both hex digits must be present, otherwise the characters are copied as they are.
        // "My\x20Disk" gives "My Disk": the value 0x20 is a blank, and i skips the rest of the
        // four-character escape.
        if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size()) {
            label += static_cast<char>(strtol(name.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            label += name[i];
        }
    }
    return label;
}

// The label of the block device source, from the links of /dev/disk/by-label.
std::string LabelOf(const std::string& source) {
    // Sources such as "tmpfs" or "server:/export" are not device paths and have no label link.
    if (source.empty() || source[0] != '/') return std::string();
    char* device = realpath(source.c_str(), nullptr);
    if (device == nullptr) return std::string();
    std::string label;
    DIR* dir = opendir("/dev/disk/by-label");
    while (dir != nullptr && label.empty()) {
        const struct dirent* record = readdir(dir);
        if (record == nullptr) break;
        if (record->d_name[0] == '.') continue;
        const std::string link = std::string("/dev/disk/by-label/") + record->d_name;
        char* target = realpath(link.c_str(), nullptr);
        // Both sides are resolved with realpath, because the source in the mount table may itself
        // be a link to the device. The first match ends the loop.
        if (target != nullptr && strcmp(target, device) == 0) label = DecodeLabel(record->d_name);
        free(target);
    }
    if (dir != nullptr) closedir(dir);
    free(device);
    return label;
}

// statvfs of the volume's mount point, while that still shows the volume.
status_t StatVolume(const std::string& mountPoint, int32 device, struct statvfs* info) {
    struct stat st;
    if (stat(mountPoint.c_str(), &st) != 0) return LastErrorStatus();
    // The path may by now show another file system, mounted over this one or in its place after an
    // unmount. Its figures would belong to the wrong volume, so the device number is compared
    // first.
    if (DeviceFromDev(st.st_dev) != device) return B_ENTRY_NOT_FOUND;
    return statvfs(mountPoint.c_str(), info) == 0 ? B_OK : LastErrorStatus();
}

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Text without a slash is returned whole, and text ending in a slash gives an empty string, as
    // with "/".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The device number -1 marks an object without a volume, and Unset returns to this same state.
BVolume::BVolume() : fDevice(-1), fCStatus(B_NO_INIT), fMountedReadOnly(false) {}

BVolume::BVolume(int32 device) : BVolume() { SetTo(device); }

BVolume::BVolume(const BVolume& volume) = default;

BVolume::~BVolume() {}

BVolume& BVolume::operator=(const BVolume& volume) = default;

// Two objects without a valid volume are equal whatever their error codes; a valid one does not
// equal an invalid one. Valid ones are compared by device number alone.
bool BVolume::operator==(const BVolume& volume) const {
    if (fCStatus != B_OK || volume.fCStatus != B_OK) {
        return fCStatus != B_OK && volume.fCStatus != B_OK;
    }
    return fDevice == volume.fDevice;
}

status_t BVolume::InitCheck() const { return fCStatus; }

status_t BVolume::SetTo(int32 device) {
    // Clearing first means that a failed lookup leaves no details of the previous volume behind.
    Unset();
    MountEntry mount;
    const status_t status = FindMount(device, &mount);
    if (status != B_OK) return fCStatus = status;
    fDevice = device;
    // These values are a snapshot of the mount table. A later unmount or remount does not update
    // them, so methods that need the present state ask the system again.
    fMountPoint = mount.mountPoint;
    fFileSystem = mount.fileSystem;
    fSource = mount.source;
    fMountedReadOnly = HasOption(mount.options, "ro");
    return fCStatus = B_OK;
}

void BVolume::Unset() {
    fDevice = -1;
    fCStatus = B_NO_INIT;
    fMountPoint.clear();
    fFileSystem.clear();
    fSource.clear();
    fMountedReadOnly = false;
}

int32 BVolume::Device() const { return fDevice; }

status_t BVolume::GetRootDirectory(BDirectory* directory) const {
    if (directory == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    // The mount point is opened by path and then checked by device number, because the path alone
    // does not prove which file system answers.
    const status_t status = directory->SetTo(fMountPoint.c_str());
    if (status != B_OK) return status;
    node_ref root;
    if (directory->GetNodeRef(&root) != B_OK || root.device != fDevice) {
        // Another file system is mounted over this one's mount point.
        directory->Unset();
        return B_ENTRY_NOT_FOUND;
    }
    return B_OK;
}

// An error is returned in place of the size, so callers must test for a status code before using
// the number. The same holds for FreeBytes and BlockSize.
off_t BVolume::Capacity() const {
    if (fCStatus != B_OK) return fCStatus;
    struct statvfs info;
    const status_t status = StatVolume(fMountPoint, fDevice, &info);
    // statvfs counts f_blocks in units of f_frsize, not f_bsize: 1000 blocks of 4096 bytes give
    // 4096000.
    return status != B_OK ? status : static_cast<off_t>(info.f_blocks * info.f_frsize);
}

off_t BVolume::FreeBytes() const {
    if (fCStatus != B_OK) return fCStatus;
    struct statvfs info;
    const status_t status = StatVolume(fMountPoint, fDevice, &info);
    // f_bavail is the space open to unprivileged users. It leaves out blocks reserved for root, so
    // it can be smaller than the total free space.
    return status != B_OK ? status : static_cast<off_t>(info.f_bavail * info.f_frsize);
}

off_t BVolume::BlockSize() const {
    if (fCStatus != B_OK) return fCStatus;
    struct statvfs info;
    const status_t status = StatVolume(fMountPoint, fDevice, &info);
    return status != B_OK ? status : static_cast<off_t>(info.f_frsize);
}

// The buffer must hold B_FILE_NAME_LENGTH bytes. The name is the first non-empty one of the disk
// label, the last part of the mount point, the last part of the source and the file system type. A
// root volume on /dev/sda2 without a label is called "sda2".
status_t BVolume::GetName(char* name) const {
    if (name == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string result = LabelOf(fSource);
    if (result.empty() && fMountPoint != "/") result = LastName(fMountPoint);
    if (result.empty()) result = LastName(fSource);
    if (result.empty()) result = fFileSystem;
    // Cutting to one less than the limit leaves room for the terminating zero that the copy below
    // includes.
    if (result.size() >= B_FILE_NAME_LENGTH) result.resize(B_FILE_NAME_LENGTH - 1);
    memcpy(name, result.c_str(), result.size() + 1);
    return B_OK;
}

// The argument and the state are still checked, so a caller gets B_UNSUPPORTED only for a valid
// request.
status_t BVolume::SetName(const char* name) {
    if (name == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    return B_UNSUPPORTED;
}

bool BVolume::IsRemovable() const {
    if (fCStatus != B_OK) return false;
    const dev_t dev = DevFromDevice(fDevice);
    char path[96];
    // The entry is a link into the device tree, and the kernel follows it before it applies "..".
    // For partition 8:1 the second attempt therefore reads the flag in the directory of the whole
    // disk.
    snprintf(path, sizeof(path), "/sys/dev/block/%u:%u/", gnu_dev_major(dev), gnu_dev_minor(dev));
    // A partition is removable when its disk is.
    for (const char* file : {"removable", "../removable"}) {
        std::ifstream flag(std::string(path) + file);
        char value = 0;
        // A file that cannot be opened makes the read fail, and the loop moves on to the next
        // candidate. If neither can be read, the volume counts as not removable.
        if (flag >> value) return value == '1';
    }
    return false;
}

bool BVolume::IsReadOnly() const {
    if (fCStatus != B_OK) return false;
    struct statvfs info;
    // The live flag is preferred because it reflects a remount since SetTo. The option saved from
    // the mount table serves only when the mount point can no longer be queried for this volume.
    if (StatVolume(fMountPoint, fDevice, &info) == B_OK) return (info.f_flag & ST_RDONLY) != 0;
    return fMountedReadOnly;
}

// File systems missing from the table count as persistent, so a new memory-only type has to be
// added there. An invalid volume gives false.
bool BVolume::IsPersistent() const {
    return fCStatus == B_OK && !IsListed(kMemoryFileSystems, fFileSystem);
}

// A network file system whose type name is not in the table is reported as not shared.
bool BVolume::IsShared() const {
    return fCStatus == B_OK && IsListed(kNetworkFileSystems, fFileSystem);
}

// BNodeInfo keeps a file's type in an attribute, so support for types follows from support for
// attributes.
bool BVolume::KnowsMime() const { return KnowsAttr(); }

bool BVolume::KnowsAttr() const {
    if (fCStatus != B_OK) return false;
    // A file system with user attributes answers "no such attribute" for a name nobody sets.
    const ssize_t result = getxattr(fMountPoint.c_str(), "user.wisp-probe", nullptr, 0);
    // With size 0 getxattr returns only the length of the value. ENODATA means that the name was
    // looked up and not found, which shows support; another error, such as ENOTSUP, gives false.
    return result >= 0 || errno == ENODATA;
}

bool BVolume::KnowsQuery() const { return false; }
