// Areas: POSIX shared memory objects of the user and namespace, mapped into this team and
// known here by a team-local area id.
#include <OS.h>
#include <WispNamespace.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "kernel/Namespace.h"
#include "kernel/OsName.h"
#include "kernel/SharedObjects.h"
#include "kernel/ThreadCache.h"
#include "support/ErrnoStatus.h"

namespace wisp_kernel {

namespace {
struct Area {
    std::string name;
    std::string objectName;
    void* address = nullptr;  // nullptr for an area that find_area found but nobody mapped
    size_t size = 0;
    uint32 lock = B_NO_LOCK;
    uint32 protection = 0;
};

std::mutex gAreasLock;
std::map<area_id, Area> gAreas;
area_id gLastArea = 0;

// Held across fork() so that the child never inherits the table locked by a thread it lacks.
[[maybe_unused]] const int kForkHandler = pthread_atfork(
    [] { gAreasLock.lock(); }, [] { gAreasLock.unlock(); }, [] { gAreasLock.unlock(); });

struct ProtectionBit {
    uint32 area;
    int memory;
};

constexpr ProtectionBit kProtectionBits[] = {
    {B_READ_AREA, PROT_READ},
    {B_WRITE_AREA, PROT_WRITE},
};

int MemoryProtection(uint32 protection) {
    int memory = PROT_NONE;
    for (const ProtectionBit& bit : kProtectionBits) {
        if (protection & bit.area) memory |= bit.memory;
    }
    return memory;
}

// Adds the area to the table under the next free positive id.
area_id AddArea(const Area& area) {
    std::lock_guard<std::mutex> hold(gAreasLock);
    do {
        gLastArea = gLastArea == INT32_MAX ? 1 : gLastArea + 1;
    } while (gAreas.count(gLastArea) != 0);
    gAreas[gLastArea] = area;
    return gLastArea;
}

bool LookUpArea(area_id id, Area* area) {
    std::lock_guard<std::mutex> hold(gAreasLock);
    auto found = gAreas.find(id);
    if (found == gAreas.end()) return false;
    *area = found->second;
    return true;
}

// Whether an object may be used as one of our areas. Anyone may have put an object under our
// name: it must be ours, closed to everyone else, and have the size of an area. A size of 0 is
// the moment between a creator's shm_open and its ftruncate: busy, worth another try.
status_t CheckObject(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return B_BAD_VALUE;
    if (status.st_uid != geteuid() || (status.st_mode & 077) != 0) return B_PERMISSION_DENIED;
    if (status.st_size == 0) return B_BUSY;
    if (status.st_size % B_PAGE_SIZE != 0) return B_BAD_VALUE;
    return B_OK;
}

// Opens an existing object and checks it on the open descriptor, so that what is checked is
// what gets mapped.
status_t OpenObject(const std::string& objectName, bool writable, int* fd, size_t* size) {
    // O_NONBLOCK: should a FIFO sit under our name, opening it must not hang.
    int opened = OpenSharedObject(objectName, (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK, 0);
    if (opened < 0)
        return errno == ENOENT ? B_NAME_NOT_FOUND : wisp_platform::StatusFromErrno(errno);
    struct stat status;
    status_t result =
        fstat(opened, &status) == 0 ? CheckObject(status) : wisp_platform::StatusFromErrno(errno);
    // Pages of an object that another process made without reserving them (or whose pages were
    // given back since) would fault at their first write: reserved here, or the object refused.
    if (result == B_OK && writable) {
        int reserved = posix_fallocate(opened, 0, status.st_size);
        if (reserved != 0) result = wisp_platform::StatusFromErrno(reserved);
    }
    if (result != B_OK) {
        close(opened);
        return result;
    }
    *fd = opened;
    *size = static_cast<size_t>(status.st_size);
    return B_OK;
}

status_t MapObject(int fd, size_t size, uint32 addressSpec, uint32 protection, void** address) {
    void* wanted = nullptr;
    int flags = MAP_SHARED;
    switch (addressSpec) {
        case B_ANY_ADDRESS:
        case B_ANY_KERNEL_ADDRESS:
            break;
        case B_BASE_ADDRESS:
            wanted = *address;
            break;
        case B_EXACT_ADDRESS:
            wanted = *address;
            flags |= MAP_FIXED_NOREPLACE;
            break;
        default:
            return B_BAD_VALUE;
    }
    void* mapped = mmap(wanted, size, MemoryProtection(protection), flags, fd, 0);
    if (mapped == MAP_FAILED)
        return errno == EEXIST ? B_BAD_VALUE : wisp_platform::StatusFromErrno(errno);
    if (addressSpec == B_EXACT_ADDRESS && mapped != wanted) {
        munmap(mapped, size);
        return B_BAD_VALUE;
    }
    *address = mapped;
    return B_OK;
}
}  // namespace

}  // namespace wisp_kernel

using wisp_kernel::Area;

area_id create_area(const char* name, void** startAddress, uint32 addressSpec, size_t size,
                    uint32 lock, uint32 protection) {
    if (name == nullptr || startAddress == nullptr) return B_BAD_VALUE;
    if (size == 0 || size % B_PAGE_SIZE != 0) return B_BAD_VALUE;
    Area area;
    status_t status = wisp_kernel::SharedMemoryName(name, &area.objectName);
    if (status != B_OK) return status;

    // Exclusive: of two processes that both found no area, one creates it and the other gets
    // B_FILE_EXISTS and maps the winner's.
    int fd = wisp_kernel::OpenSharedObject(area.objectName, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return errno == EEXIST ? B_FILE_EXISTS : wisp_platform::StatusFromErrno(errno);
    // The umask may have taken the owner's bits; group and others get none whatever it says.
    fchmod(fd, 0600);
    void* address = *startAddress;
    // Every page is reserved now: a page of a shared object that the file system cannot back
    // faults (SIGBUS) at its first use, so a full /dev/shm must fail here, in no later access.
    int reserved = posix_fallocate(fd, 0, static_cast<off_t>(size));
    if (reserved != 0) {
        status = wisp_platform::StatusFromErrno(reserved);
    } else {
        status = wisp_kernel::MapObject(fd, size, addressSpec, protection, &address);
    }
    close(fd);
    if (status != B_OK) {
        wisp_kernel::UnlinkSharedObject(area.objectName);
        return status;
    }
    area.name = name;
    area.address = address;
    area.size = size;
    area.lock = lock;
    area.protection = protection;
    *startAddress = address;
    return wisp_kernel::AddArea(area);
}

area_id find_area(const char* name) {
    std::string objectName;
    status_t status = wisp_kernel::SharedMemoryName(name, &objectName);
    if (status != B_OK) return status;
    int fd = -1;
    size_t size = 0;
    status = wisp_kernel::OpenObject(objectName, false, &fd, &size);
    if (status != B_OK) return status;
    close(fd);

    // Finding the same name again gives the same id, so that repeated lookups do not fill the
    // table.
    {
        std::lock_guard<std::mutex> hold(wisp_kernel::gAreasLock);
        for (auto& [id, area] : wisp_kernel::gAreas) {
            if (area.address == nullptr && area.objectName == objectName) {
                area.size = size;
                return id;
            }
        }
    }
    Area found;
    found.name = name;
    found.objectName = objectName;
    found.size = size;
    found.protection = B_READ_AREA | B_WRITE_AREA;
    return wisp_kernel::AddArea(found);
}

area_id clone_area(const char* name, void** destAddress, uint32 addressSpec, uint32 protection,
                   area_id source) {
    if (destAddress == nullptr) return B_BAD_VALUE;
    Area area;
    if (!wisp_kernel::LookUpArea(source, &area)) return B_BAD_VALUE;
    // Checked again: the object may have been replaced since find_area looked at it.
    int fd = -1;
    size_t size = 0;
    status_t status =
        wisp_kernel::OpenObject(area.objectName, (protection & B_WRITE_AREA) != 0, &fd, &size);
    if (status != B_OK) return status;
    void* address = *destAddress;
    status = wisp_kernel::MapObject(fd, size, addressSpec, protection, &address);
    close(fd);
    if (status != B_OK) return status;

    Area clone;
    clone.name = name ? name : area.name;
    clone.objectName = area.objectName;
    clone.address = address;
    clone.size = size;
    clone.protection = protection;
    *destAddress = address;
    return wisp_kernel::AddArea(clone);
}

status_t delete_area(area_id id) {
    Area area;
    {
        std::lock_guard<std::mutex> hold(wisp_kernel::gAreasLock);
        auto found = wisp_kernel::gAreas.find(id);
        if (found == wisp_kernel::gAreas.end()) return B_BAD_VALUE;
        area = found->second;
        wisp_kernel::gAreas.erase(found);
    }
    if (area.address == nullptr) return B_OK;
    // The range is not unmapped but covered with read-only zero pages: a thread that loaded
    // the address before the area was deleted (a trace racing with the library's teardown)
    // then reads zeros instead of faulting, and the range is never handed out again for
    // something else that such a thread could write into. The object itself stays: other
    // processes keep using it.
    void* replaced =
        mmap(area.address, area.size, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (replaced == MAP_FAILED) munmap(area.address, area.size);
    return B_OK;
}

status_t get_area_info(area_id id, area_info* info) {
    if (info == nullptr) return B_BAD_VALUE;
    Area area;
    if (!wisp_kernel::LookUpArea(id, &area)) return B_BAD_VALUE;
    memset(info, 0, sizeof(*info));
    info->area = id;
    wisp_kernel::CopyOsName(info->name, area.name.c_str());
    info->size = area.size;
    info->lock = area.lock;
    info->protection = area.protection;
    info->team = wisp_kernel::CurrentTeam();
    info->ram_size = static_cast<uint32>(area.address ? area.size : 0);
    info->address = area.address;
    return B_OK;
}

status_t remove_area_name(const char* name) {
    std::string objectName;
    status_t status = wisp_kernel::SharedMemoryName(name, &objectName);
    if (status != B_OK) return status;
    if (wisp_kernel::UnlinkSharedObject(objectName) == 0) return B_OK;
    return errno == ENOENT ? B_NAME_NOT_FOUND : wisp_platform::StatusFromErrno(errno);
}
