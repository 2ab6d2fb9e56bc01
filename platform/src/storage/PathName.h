// Path text helpers of the storage kit: absolute and normalised paths, name limits, and the
// resolution of an entry's directory through the kernel.
#ifndef WISP_PLATFORM_PATH_NAME_H
#define WISP_PLATFORM_PATH_NAME_H

#include <SupportDefs.h>

#include <string>

namespace wisp_storage {

// dir + "/" + leaf, without doubling the slash of the root.
std::string JoinPath(const std::string& dir, const std::string& leaf);

// The path made absolute against the working directory (relative paths only).
status_t MakeAbsolute(const char* path, std::string* absolute);

// Removes ".", "..", repeated and trailing slashes from an absolute path by its text alone
// (no symbolic link is resolved, nothing needs to exist). A component of B_FILE_NAME_LENGTH
// characters or more, or a result of B_PATH_NAME_LENGTH or more, gives B_NAME_TOO_LONG.
status_t NormalizeLexically(const std::string& absolute, std::string* normalized);

// Splits a normalised absolute path into its directory and leaf; the root gives "/" and "".
void SplitPath(const std::string& path, std::string* dir, std::string* leaf);

// The entry that an absolute path names, as its real directory (resolved by the kernel, so it
// must exist) plus its leaf. A leaf of "." or ".." stands for a directory and is resolved too.
// With traverse, symbolic links at the leaf are followed (at most B_MAX_SYMLINKS of them,
// otherwise B_LINK_LIMIT); a link to nothing gives the entry of its missing target.
status_t ResolveEntry(const std::string& absolute, bool traverse, std::string* entry);

// "/proc/self/fd/N": a name of the node behind fd itself, also for path-only descriptors and
// symbolic links opened without following them.
std::string ProcFdPath(int fd);

// The current path of an open file descriptor (it follows renames), B_ENTRY_NOT_FOUND when the
// node was removed.
status_t PathOfFd(int fd, std::string* path);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_PATH_NAME_H
