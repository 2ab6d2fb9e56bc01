// The runtime directory: <runtime base>/<stem>, private to the user, holding the sockets of the
// ports (the base is the user's private runtime directory or /tmp, see SharedObjects.h).
#include "kernel/RuntimeDirectory.h"

#include <WispNamespace.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "kernel/Namespace.h"
#include "kernel/PortRingObject.h"
#include "kernel/PortSocket.h"
#include "kernel/SharedObjects.h"
#include "support/ErrnoStatus.h"

namespace wisp_kernel {

namespace {

// How old a socket file must be before it is taken for a dead reader's when it refuses.
constexpr time_t kStaleSocketAge = 2;

// /tmp is sticky, so nobody else can rename or remove our directory once we own it; in the
// private base nobody else can make anything at all.
std::string RuntimeDirectoryPath() { return RuntimeBase() + "/" + UserStem(); }

// Opens the directory itself, never what a symbolic link in its place points to.
int OpenDirectory(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsPrivateDirectoryOfUser(const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// Opens the runtime directory and checks it; the open descriptor is what the checks apply to.
status_t OpenCheckedDirectory(bool create, std::string* path, int* directoryFd) {
    *path = RuntimeDirectoryPath();
    int fd = OpenDirectory(*path);
    if (fd < 0 && errno == ENOENT && create) {
        if (mkdir(path->c_str(), 0700) == 0) {
            fd = OpenDirectory(*path);
            // The umask may have taken bits we need; nobody else can have the directory yet.
            if (fd >= 0) fchmod(fd, 0700);
        } else if (errno == EEXIST) {
            fd = OpenDirectory(*path);  // made by another process meanwhile
        }
    }
    if (fd < 0) {
        if (errno == ENOENT) return B_ENTRY_NOT_FOUND;
        // ELOOP or ENOTDIR: a symbolic link or some other file where the directory should be.
        if (errno == ELOOP || errno == ENOTDIR) return B_PERMISSION_DENIED;
        return wisp_platform::StatusFromErrno(errno);
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !IsPrivateDirectoryOfUser(status)) {
        close(fd);
        return B_PERMISSION_DENIED;
    }
    *directoryFd = fd;
    return B_OK;
}
}  // namespace

status_t CheckRuntimeDirectory(bool create, std::string* path) {
    int fd = -1;
    status_t status = OpenCheckedDirectory(create, path, &fd);
    if (status == B_OK) close(fd);
    return status;
}

status_t PortSocketAddress(port_id port, bool create, sockaddr_un* address) {
    std::string directory;
    status_t status = CheckRuntimeDirectory(create, &directory);
    if (status != B_OK) return status;
    memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    int length = snprintf(address->sun_path, sizeof(address->sun_path), "%s/port-%d",
                          directory.c_str(), static_cast<int>(port));
    if (length < 0 || static_cast<size_t>(length) >= sizeof(address->sun_path)) {
        return B_NAME_TOO_LONG;
    }
    return B_OK;
}

void RemoveStaleSockets() {
    std::string path;
    int fd = -1;
    if (OpenCheckedDirectory(false, &path, &fd) != B_OK) return;
    DIR* directory = fdopendir(fd);
    if (directory == nullptr) {
        close(fd);
        return;
    }
    time_t now = time(nullptr);
    while (struct dirent* entry = readdir(directory)) {
        if (strncmp(entry->d_name, "port-", 5) != 0) continue;
        struct stat status;
        // A socket bound a moment ago may not listen yet: only old ones are looked at.
        if (fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISSOCK(status.st_mode) || status.st_uid != geteuid() ||
            now - status.st_ctime < kStaleSocketAge) {
            continue;
        }
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        int length = snprintf(address.sun_path, sizeof(address.sun_path), "%s/%s", path.c_str(),
                              entry->d_name);
        if (length < 0 || static_cast<size_t>(length) >= sizeof(address.sun_path)) continue;
        int probe = OpenPacketSocket();
        if (probe < 0) break;
        if (connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 &&
            errno == ECONNREFUSED) {
            unlinkat(dirfd(directory), entry->d_name, 0);
        }
        close(probe);
    }
    closedir(directory);
}

}  // namespace wisp_kernel

const char* wisp_runtime_directory(void) {
    thread_local std::string path;
    return wisp_kernel::CheckRuntimeDirectory(true, &path) == B_OK ? path.c_str() : nullptr;
}

status_t remove_runtime_directory(void) {
    // The rings of the namespace's ports go with their sockets.
    wisp_kernel::RemoveOrphanedRingObjects(true);
    std::string path;
    int fd = -1;
    status_t status = wisp_kernel::OpenCheckedDirectory(false, &path, &fd);
    if (status != B_OK) return status;
    DIR* directory = fdopendir(fd);
    if (directory == nullptr) {
        close(fd);
        return wisp_platform::StatusFromErrno(errno);
    }
    // Entries are removed relative to the checked descriptor, not by path.
    while (struct dirent* entry = readdir(directory)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
    return rmdir(path.c_str()) == 0 ? B_OK : wisp_platform::StatusFromErrno(errno);
}
