// The way back from an entry_ref to a path. A ref names its directory by device and inode,
// which Linux cannot open without privileges, so the layer remembers the path of every
// directory it has made a ref or a node_ref from.
#ifndef WISP_PLATFORM_DIRECTORY_CACHE_H
#define WISP_PLATFORM_DIRECTORY_CACHE_H

#include <SupportDefs.h>

#include <string>

namespace wisp_storage {

// Remembers that the directory (device, inode) is at path.
void RememberDirectory(int32 device, int64 inode, const std::string& path);

// The path of directory (device, inode): a remembered path that still names that directory,
// else the root or the working directory when they are that directory; B_ENTRY_NOT_FOUND
// otherwise.
status_t FindDirectory(int32 device, int64 inode, std::string* path);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_DIRECTORY_CACHE_H
