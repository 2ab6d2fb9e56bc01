// Creating, checking, mapping and removing the shared memory objects of the port rings.
#include "kernel/PortRingObject.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "kernel/Namespace.h"
#include "kernel/PortRing.h"
#include "kernel/PortSocket.h"
#include "kernel/RuntimeDirectory.h"
#include "kernel/SharedObjects.h"
#include "support/ErrnoStatus.h"

namespace wisp_kernel {

namespace {
std::string RingNamePrefix() { return UserStem() + "#port-"; }

}  // namespace

std::string RingObjectName(port_id port) { return "/" + RingNamePrefix() + std::to_string(port); }

status_t CreateRingObject(port_id port, team_id reader, uint32 cellCount, Ring* ring, size_t* size,
                          int* error) {
    std::string name = RingObjectName(port);
    *error = 0;
    int fd = OpenSharedObject(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = errno;
        return wisp_platform::StatusFromErrno(errno);
    }
    fchmod(fd, 0600);  // whatever the umask left
    size_t objectSize = RingObjectSize(cellCount);
    // The header is written before the object gets its size, so that a writer that sees the
    // size also sees a whole header; the rest of the object is zero: a fresh ring.
    RingHeader header = {};
    header.magic = kRingMagic;
    header.version = kRingVersion;
    header.cellSize = kRingCellSize;
    header.cellCount = cellCount;
    header.laneCount = RingLaneCount(cellCount, sysconf(_SC_NPROCESSORS_ONLN));
    header.port = port;
    header.team = reader;
    // Every page is reserved now: a page of a shared object that the file system cannot back
    // faults (SIGBUS) at its first write, so a full /dev/shm must fail here, not in a writer.
    int result = 0;
    if (pwrite(fd, &header, sizeof(header), 0) != static_cast<ssize_t>(sizeof(header))) {
        result = errno;
    } else {
        result = posix_fallocate(fd, 0, static_cast<off_t>(objectSize));
    }
    void* mapped = MAP_FAILED;
    if (result == 0) {
        mapped = mmap(nullptr, objectSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) result = errno;
    }
    close(fd);
    *size = objectSize;
    if (result != 0) {
        UnlinkSharedObject(name);
        *error = result;
        return wisp_platform::StatusFromErrno(result);
    }
    if (!ring->Open(mapped, objectSize, port)) {
        munmap(mapped, objectSize);
        UnlinkSharedObject(name);
        return B_ERROR;
    }
    return B_OK;
}

status_t OpenRingObject(port_id port, Ring* ring, size_t* size) {
    std::string name = RingObjectName(port);
    int fd = OpenSharedObject(name, O_RDWR | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno == ENOENT ? B_ENTRY_NOT_FOUND : wisp_platform::StatusFromErrno(errno);
    }
    // Checked on the descriptor that gets mapped.
    struct stat status;
    status_t result = B_OK;
    if (fstat(fd, &status) != 0) {
        result = wisp_platform::StatusFromErrno(errno);
    } else if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
               (status.st_mode & 077) != 0) {
        result = B_PERMISSION_DENIED;
    } else if (status.st_size < static_cast<off_t>(kRingHeaderSize)) {
        result = B_BAD_VALUE;
    }
    void* mapped = MAP_FAILED;
    size_t objectSize = result == B_OK ? static_cast<size_t>(status.st_size) : 0;
    // Its creator reserved every page; one that was taken since (a hole punched, the file
    // system full) would fault at the first write into it.
    if (result == B_OK && posix_fallocate(fd, 0, static_cast<off_t>(objectSize)) != 0) {
        result = B_NO_MEMORY;
    }
    if (result == B_OK) {
        mapped = mmap(nullptr, objectSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) result = wisp_platform::StatusFromErrno(errno);
    }
    close(fd);
    if (result != B_OK) return result;
    if (!ring->Open(mapped, objectSize, port)) {
        munmap(mapped, objectSize);
        return B_BAD_VALUE;
    }
    *size = objectSize;
    return B_OK;
}

void RemoveRingObject(port_id port) { UnlinkSharedObject(RingObjectName(port)); }

namespace {
// Whether a reader accepts on the socket at this path; an unknown answer counts as yes.
bool SocketAccepts(const char* path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (strlen(path) >= sizeof(address.sun_path)) return true;
    strcpy(address.sun_path, path);
    int fd = OpenPacketSocket();
    if (fd < 0) return true;
    bool accepts = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
                   (errno != ECONNREFUSED && errno != ENOENT);
    close(fd);
    return accepts;
}
}  // namespace

bool PortReaderListens(port_id port) {
    sockaddr_un address;
    if (PortSocketAddress(port, false, &address) != B_OK) return false;
    return SocketAccepts(address.sun_path);
}

void RemoveOrphanedRingObjects(bool all) {
    std::string objects = SharedObjectDirectory();
    DIR* directory = opendir(objects.c_str());
    if (directory == nullptr) return;
    // With `all`, the rings of this namespace; without, the orphans of every namespace of the
    // user: a test's namespace, say, in which no port is ever made again after it crashed.
    std::string userStem = "wisp-" + std::to_string(geteuid());
    std::string ownPrefix = RingNamePrefix();
    while (struct dirent* entry = readdir(directory)) {
        const char* name = entry->d_name;
        const char* marker = strstr(name, "#port-");
        if (marker == nullptr) continue;
        if (all ? strncmp(name, ownPrefix.c_str(), ownPrefix.size()) != 0
                : strncmp(name, userStem.c_str(), userStem.size()) != 0 ||
                      (name[userStem.size()] != '#' && name[userStem.size()] != '-')) {
            continue;
        }
        char* end = nullptr;
        long id = strtol(marker + strlen("#port-"), &end, 10);
        if (end == marker + strlen("#port-") || *end != '\0' || id <= 0 || id > INT32_MAX) continue;
        struct stat status;
        if (fstatat(dirfd(directory), name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            status.st_uid != geteuid()) {
            continue;
        }
        // The reader of a namespace listens in <runtime base>/<stem> (RuntimeDirectory.cpp).
        std::string stem(name, static_cast<size_t>(marker - name));
        std::string socket = RuntimeBase() + "/" + stem + "/port-" + std::to_string(id);
        if (all || !SocketAccepts(socket.c_str())) unlinkat(dirfd(directory), name, 0);
    }
    closedir(directory);
}

}  // namespace wisp_kernel
