// The checks of OpenPrivateFile. The link is looked at with lstat and then opened with
// O_NOFOLLOW unless it was the user's own link, so a link planted between the two calls makes
// the open fail rather than be followed; the owner of what was opened is checked on the
// descriptor itself, before anything is truncated.
#include "PrivateFile.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wisp_view {

namespace {

std::string Refusal(const std::string& path, const char* what, uid_t owner) {
    return "refusing to write '" + path + "': " + what + " of another user (uid " +
           std::to_string(owner) + "); remove it or choose another path";
}

}  // namespace

int OpenPrivateFile(const std::string& path, std::string* error) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (link.st_uid != geteuid()) {
            *error = Refusal(path, "a symbolic link", link.st_uid);
            return -1;
        }
    } else {
        flags |= O_NOFOLLOW;
    }
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0) {
        int cause = errno;
        *error =
            "cannot write '" + path + "': " +
            (cause == ELOOP ? "it became a symbolic link while it was opened" : strerror(cause));
        return -1;
    }
    struct stat target;
    if (fstat(fd, &target) != 0) {
        *error = "cannot write '" + path + "': " + strerror(errno);
        close(fd);
        return -1;
    }
    if (S_ISREG(target.st_mode)) {
        if (target.st_uid != geteuid()) {
            *error = Refusal(path, "a file", target.st_uid);
            close(fd);
            return -1;
        }
        if (ftruncate(fd, 0) != 0) {
            *error = "cannot empty '" + path + "': " + strerror(errno);
            close(fd);
            return -1;
        }
    }
    return fd;
}

}  // namespace wisp_view
