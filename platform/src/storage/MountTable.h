// The mount table of the process (/proc/self/mountinfo).
#ifndef WISP_PLATFORM_MOUNT_TABLE_H
#define WISP_PLATFORM_MOUNT_TABLE_H

#include <SupportDefs.h>

#include <string>

namespace wisp_storage {

struct MountEntry {
    int32 device;
    std::string root;        // the directory of the file system mounted here
    std::string mountPoint;
    std::string options;     // of this mount
    std::string fileSystem;  // "ext4", "tmpfs", "fuse.sshfs", ...
    std::string source;      // "/dev/vda", "tmpfs", "server:/export", ...
};

// The mount of device that shows the file system's own root, else its first mount;
// B_BAD_VALUE when the device is not mounted.
status_t FindMount(int32 device, MountEntry* entry);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_MOUNT_TABLE_H
