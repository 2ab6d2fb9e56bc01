// The 32-bit device numbers of entry_ref, node_ref and BVolume, and Linux's dev_t.
#ifndef WISP_PLATFORM_DEVICE_NUMBER_H
#define WISP_PLATFORM_DEVICE_NUMBER_H

#include <sys/sysmacros.h>
#include <sys/types.h>

#include <SupportDefs.h>

namespace wisp_storage {

// The kernel keeps device numbers in 32 bits (12-bit major, 20-bit minor); this is its own
// encoding, so every device of the system has exactly one number, equal to the low 32 bits of
// glibc's dev_t for that device.
inline int32 DeviceFromDev(dev_t dev) {
    const uint32 major = gnu_dev_major(dev);
    const uint32 minor = gnu_dev_minor(dev);
    return static_cast<int32>((minor & 0xffu) | ((major & 0xfffu) << 8) | ((minor & ~0xffu) << 12));
}

inline dev_t DevFromDevice(int32 device) {
    const uint32 bits = static_cast<uint32>(device);
    return gnu_dev_makedev((bits >> 8) & 0xfffu, (bits & 0xffu) | ((bits >> 12) & 0xfff00u));
}

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_DEVICE_NUMBER_H
