// The runtime directory: /tmp/<stem>, private to the user, holding the sockets of the ports.
#include "kernel/RuntimeDirectory.h"

#include <WispNamespace.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ErrnoStatus.h"
#include "kernel/Namespace.h"

namespace wisp_kernel {

namespace {
// A fixed base rather than $XDG_RUNTIME_DIR: the viewer and the traced application must find
// the same directory even when they were started from different sessions (sudo, ssh, a
// service) whose environments differ. /tmp is sticky, so nobody else can rename or remove our
// directory once we own it.
constexpr const char* kRuntimeBase = "/tmp";

std::string RuntimeDirectoryPath() { return std::string(kRuntimeBase) + "/" + UserStem(); }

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

}  // namespace wisp_kernel

const char* wisp_runtime_directory(void) {
    thread_local std::string path;
    return wisp_kernel::CheckRuntimeDirectory(true, &path) == B_OK ? path.c_str() : nullptr;
}

status_t remove_runtime_directory(void) {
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
