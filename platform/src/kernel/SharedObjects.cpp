// The places of the user's shared objects (see SharedObjects.h).
#include "kernel/SharedObjects.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wisp_kernel {

namespace {
// Where glibc keeps the objects of shm_open.
constexpr const char* kSharedMemoryDirectory = "/dev/shm";
constexpr const char* kPublicRuntimeBase = "/tmp";

bool IsPrivateDirectory(const std::string& path) {
    struct stat status;
    return !path.empty() && path[0] == '/' && lstat(path.c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}
}  // namespace

std::string PrivateRuntimeBase() {
    // Read at every call, as the namespace is: none of the callers is on the trace path.
    const char* variable = getenv("XDG_RUNTIME_DIR");
    if (variable != nullptr && variable[0] != '\0') {
        // A variable that names no private directory is not followed, nor replaced by the
        // systemd default: another session of the user may have set it so on purpose.
        return IsPrivateDirectory(variable) ? variable : "";
    }
    std::string logind = "/run/user/" + std::to_string(geteuid());
    return IsPrivateDirectory(logind) ? logind : "";
}

std::string RuntimeBase() {
    std::string base = PrivateRuntimeBase();
    return base.empty() ? kPublicRuntimeBase : base;
}

std::string SharedObjectDirectory() {
    std::string base = PrivateRuntimeBase();
    return base.empty() ? kSharedMemoryDirectory : base;
}

std::string SharedObjectPath(const std::string& name) { return SharedObjectDirectory() + name; }

int OpenSharedObject(const std::string& name, int flags, mode_t mode) {
    std::string base = PrivateRuntimeBase();
    if (base.empty()) return shm_open(name.c_str(), flags, mode);
    return open((base + name).c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

int UnlinkSharedObject(const std::string& name) {
    std::string base = PrivateRuntimeBase();
    if (base.empty()) return shm_unlink(name.c_str());
    return unlink((base + name).c_str());
}

}  // namespace wisp_kernel
