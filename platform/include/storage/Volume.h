// BVolume: a mounted file system, named by its device number (the number in entry_ref,
// node_ref and BStatable's stat data). Found in /proc/self/mountinfo; sizes from statvfs.
#ifndef _VOLUME_H
#define _VOLUME_H

#include <sys/types.h>

#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BDirectory;

class BVolume {
public:
    BVolume();
    BVolume(int32 device);
    BVolume(const BVolume& volume);
    virtual ~BVolume();

    BVolume& operator=(const BVolume& volume);
    bool operator==(const BVolume& volume) const;
    bool operator!=(const BVolume& volume) const { return !(*this == volume); }

    // B_BAD_VALUE for a device that no mounted file system has.
    status_t InitCheck() const;
    status_t SetTo(int32 device);
    void Unset();

    // -1 when not initialised.
    int32 Device() const;

    // The directory the volume is mounted at. Fails when it is not reachable: mounted over, or
    // only a file of the volume is mounted here (a bind mount).
    status_t GetRootDirectory(BDirectory* directory) const;

    // Bytes, or an error status.
    off_t Capacity() const;
    // The bytes that the caller may still use.
    off_t FreeBytes() const;
    off_t BlockSize() const;

    // The file system's label where the system knows one, else the mount point's last name,
    // else the device's name; into a buffer of B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* name) const;
    // Linux has no generic way to relabel a file system: B_UNSUPPORTED.
    status_t SetName(const char* name);

    bool IsRemovable() const;
    bool IsReadOnly() const;
    // False for file systems kept in memory only (tmpfs, proc, sysfs, ...).
    bool IsPersistent() const;
    // True for network file systems.
    bool IsShared() const;
    // Types and attributes both need user extended attributes.
    bool KnowsMime() const;
    bool KnowsAttr() const;
    // No Linux file system answers attribute queries.
    bool KnowsQuery() const;

private:
    int32 fDevice;
    status_t fCStatus;
    std::string fMountPoint;
    std::string fFileSystem;
    std::string fSource;
    bool fMountedReadOnly;
};

#endif  // _VOLUME_H
