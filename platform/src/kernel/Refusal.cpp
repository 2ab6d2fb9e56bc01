// What stands in the way when a name of the user's is refused: the path, its owner and mode,
// and what the user can do about it.
#include <WispNamespace.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kernel/Namespace.h"
#include "kernel/SharedObjects.h"

namespace {

struct Kind {
    mode_t type;
    const char* text;
};

constexpr Kind kKinds[] = {
    {S_IFLNK, "a symbolic link"}, {S_IFDIR, "a directory"}, {S_IFREG, "a file"},
    {S_IFSOCK, "a socket"},       {S_IFIFO, "a FIFO"},
};

const char* KindOf(mode_t mode) {
    for (const Kind& kind : kKinds) {
        if ((mode & S_IFMT) == kind.type) return kind.text;
    }
    return "a special file";
}

// Writes the description when the path exists and is not what this user needs there.
bool Describe(const std::string& path, mode_t wantedType, const char* wanted, char* text,
              size_t textSize) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return false;
    if ((status.st_mode & S_IFMT) == wantedType && status.st_uid == geteuid() &&
        (status.st_mode & 077) == 0) {
        return false;
    }
    snprintf(text, textSize,
             "%s is %s of uid %u with mode %04o, where this user (uid %u) needs %s of its own "
             "that no one else can open: remove it (uid %u or root can: rm -r '%s'), or set "
             "WISP_NAMESPACE to use other names",
             path.c_str(), KindOf(status.st_mode), static_cast<unsigned>(status.st_uid),
             static_cast<unsigned>(status.st_mode & 07777), static_cast<unsigned>(geteuid()),
             wanted, static_cast<unsigned>(status.st_uid), path.c_str());
    return true;
}

}  // namespace

status_t wisp_describe_refusal(const char* areaName, char* text, size_t textSize) {
    if (text == nullptr || textSize == 0) return B_BAD_VALUE;
    std::string directory = wisp_kernel::RuntimeBase() + "/" + wisp_kernel::UserStem();
    if (Describe(directory, S_IFDIR, "a directory", text, textSize)) return B_OK;
    std::string objectName;
    if (areaName != nullptr && wisp_kernel::SharedMemoryName(areaName, &objectName) == B_OK &&
        Describe(wisp_kernel::SharedObjectPath(objectName), S_IFREG, "a file", text, textSize)) {
        return B_OK;
    }
    return B_ENTRY_NOT_FOUND;
}
