// Path text helpers: lexical normalisation, name limits and kernel resolution of directories.
#include "PathName.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <StorageDefs.h>

#include <vector>

#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;

namespace wisp_storage {
namespace {

// Handles path text in two ways: purely as characters, and through the kernel where symbolic links
// matter. NormalizeLexically works on the text alone. ResolveEntry calls ResolveOneEntry, which
// resolves the directory with realpath and keeps the leaf, and repeats this for each link it
// follows at the leaf. PathOfFd goes the other way, from an open descriptor to a path, by reading
// its link under /proc. Results come back through pointers, so callers must check the status
// before using them.
bool IsDotOrDotDot(const std::string& leaf) { return leaf == "." || leaf == ".."; }

status_t CheckLimits(const std::string& path) {
    size_t componentStart = 0;
    // The loop runs one step past the last character so that the final component is measured too.
    // In "/ab/c" it sees lengths 0, 2 and 1, at positions 0, 3 and 5.
    for (size_t i = 0; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            if (i - componentStart >= B_FILE_NAME_LENGTH) return B_NAME_TOO_LONG;
            componentStart = i + 1;
        }
    }
    return path.size() >= B_PATH_NAME_LENGTH ? B_NAME_TOO_LONG : B_OK;
}

status_t RealPath(const std::string& path, std::string* real) {
    // With a null buffer realpath allocates the result, which has to be freed here. It fails when
    // a part of the path does not exist.
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return LastErrorStatus();
    *real = resolved;
    free(resolved);
    return CheckLimits(*real);
}

status_t ReadLink(const std::string& path, std::string* target) {
    char buffer[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof(buffer));
    if (length < 0) return LastErrorStatus();
    // readlink cuts a long target without an error and adds no terminating zero, so a completely
    // filled buffer is taken as too long.
    if (static_cast<size_t>(length) >= sizeof(buffer)) return B_NAME_TOO_LONG;
    target->assign(buffer, static_cast<size_t>(length));
    return B_OK;
}

// The real directory plus the leaf of an absolute path, without following the leaf.
status_t ResolveOneEntry(const std::string& absolute, std::string* entry) {
    // Trailing and repeated slashes only; ".." inside is left for the kernel.
    std::string path = absolute;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string dir, leaf;
    SplitPath(path, &dir, &leaf);
    // Once trailing slashes are gone, an empty leaf means the root, which has no parent directory
    // to resolve.
    if (leaf.empty()) {
        *entry = "/";
        return B_OK;
    }
    if (leaf.size() >= B_FILE_NAME_LENGTH) return B_NAME_TOO_LONG;
    // "." and ".." are not names of entries in their own right, so the whole path is resolved to
    // the directory it stands for.
    if (IsDotOrDotDot(leaf)) return RealPath(path, entry);
    std::string realDir;
    status_t status = RealPath(dir, &realDir);
    if (status != B_OK) return status;
    struct stat st;
    if (stat(realDir.c_str(), &st) != 0) return LastErrorStatus();
    // realpath also succeeds on a plain file, so without this test "/etc/passwd/x" would be
    // accepted as an entry inside a file.
    if (!S_ISDIR(st.st_mode)) return B_NOT_A_DIRECTORY;
    *entry = JoinPath(realDir, leaf);
    // The real directory can be longer than the one passed in, so the limits are checked again on
    // the result.
    return CheckLimits(*entry);
}

}  // namespace

std::string JoinPath(const std::string& dir, const std::string& leaf) {
    if (dir.empty()) return leaf;
    if (leaf.empty()) return dir;
    return dir.back() == '/' ? dir + leaf : dir + "/" + leaf;
}

status_t MakeAbsolute(const char* path, std::string* absolute) {
    if (path == nullptr || path[0] == '\0') return B_BAD_VALUE;
    if (path[0] == '/') {
        *absolute = path;
        return B_OK;
    }
    // The working directory is read at the time of the call; a later chdir does not change the
    // result. The joined text is not normalised here.
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof(cwd)) == nullptr) return LastErrorStatus();
    *absolute = JoinPath(cwd, path);
    return B_OK;
}

// Components are kept as a stack: a name is pushed and ".." pops one. "/a/./b/../c/" pushes a,
// skips ".", pushes b, pops it, pushes c and ignores the empty end, giving "/a/c". At the root
// ".." has nothing to pop, so "/.." gives "/".
status_t NormalizeLexically(const std::string& absolute, std::string* normalized) {
    if (absolute.empty() || absolute[0] != '/') return B_BAD_VALUE;
    std::vector<std::string> components;
    size_t start = 1;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        std::string component = absolute.substr(start, end - start);
        // A component that is too long fails even if a later ".." would have removed it.
        if (component.size() >= B_FILE_NAME_LENGTH) return B_NAME_TOO_LONG;
        if (component == "..") {
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(std::move(component));
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& component : components) result += "/" + component;
    if (result.empty()) result = "/";
    if (result.size() >= B_PATH_NAME_LENGTH) return B_NAME_TOO_LONG;
    *normalized = std::move(result);
    return B_OK;
}

// "/a/b" gives "/a" and "b", while "/a" gives "/" and "a", because the slash of the root stays in
// the directory. Text without a slash is all leaf.
void SplitPath(const std::string& path, std::string* dir, std::string* leaf) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        *dir = "";
        *leaf = path;
    } else {
        *dir = slash == 0 ? "/" : path.substr(0, slash);
        *leaf = path.substr(slash + 1);
    }
}

status_t ResolveEntry(const std::string& absolute, bool traverse, std::string* entry) {
    status_t status = CheckLimits(absolute);
    if (status != B_OK) return status;
    std::string current = absolute;
    for (int links = 0;; links++) {
        status = ResolveOneEntry(current, entry);
        if (status != B_OK || !traverse) return status;
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link is seen as a link and not as its
        // target.
        if (lstat(entry->c_str(), &st) != 0) {
            // A missing leaf is an entry still to be created.
            return errno == ENOENT ? B_OK : LastErrorStatus();
        }
        if (!S_ISLNK(st.st_mode)) return B_OK;
        // The count is tested only after another link was found, so exactly B_MAX_SYMLINKS links
        // may be followed. With a limit of 2, rounds 0 and 1 follow a link and round 2 fails. This
        // also ends a loop of links.
        if (links >= B_MAX_SYMLINKS) return B_LINK_LIMIT;
        std::string target;
        status = ReadLink(*entry, &target);
        if (status != B_OK) return status;
        if (target.empty()) return B_ENTRY_NOT_FOUND;
        // A relative target counts from the directory of the link, not from the working directory.
        // "/a/l" pointing to "../b" becomes "/a/../b", which the next round resolves.
        if (target[0] != '/') {
            std::string dir, leaf;
            SplitPath(*entry, &dir, &leaf);
            target = JoinPath(dir, target);
        }
        current = std::move(target);
    }
}

std::string ProcFdPath(int fd) {
    char link[64];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    return link;
}

status_t PathOfFd(int fd, std::string* path) {
    std::string target;
    const status_t status = ReadLink(ProcFdPath(fd), &target);
    if (status != B_OK) return status;
    // Descriptors without a path, such as pipes and sockets, have link texts like "pipe:[123]"
    // that do not start with a slash.
    if (target.empty() || target[0] != '/') return B_ENTRY_NOT_FOUND;
    struct stat st;
    if (fstat(fd, &st) != 0) return LastErrorStatus();
    // A removed node keeps its old path with " (deleted)" appended; it has no path any more.
    if (st.st_nlink == 0) return B_ENTRY_NOT_FOUND;
    *path = std::move(target);
    return B_OK;
}

}  // namespace wisp_storage
