// Where the user's shared objects live: the shared memory objects of the areas and rings, and
// the runtime directories of the namespaces (which hold the port sockets).
//
// When the user has a private runtime directory (the XDG base directory: $XDG_RUNTIME_DIR, or
// /run/user/<uid> as systemd-logind makes it, when it is a directory of the user's own with no
// access for others), everything lives in it: no other user can then take a name first. The
// objects are files there ("<base>/wisp-<uid>[-<namespace>]:<area>", "...#port-<id>"), the
// runtime directory of a namespace is "<base>/wisp-<uid>[-<namespace>]". Without one, the
// objects are POSIX shared memory (/dev/shm) and the runtime directories are in /tmp.
#ifndef PLATFORM_KERNEL_SHARED_OBJECTS_H
#define PLATFORM_KERNEL_SHARED_OBJECTS_H

#include <sys/types.h>

#include <string>

namespace wisp_kernel {

// The private runtime directory of the user, or "" when there is none.
std::string PrivateRuntimeBase();

// Where the runtime directories of the namespaces are made: the private base, or /tmp.
std::string RuntimeBase();

// The directory that holds the shared objects: the private base, or /dev/shm.
std::string SharedObjectDirectory();

// The file behind a shared object's name ("/<object>").
std::string SharedObjectPath(const std::string& name);

// shm_open and shm_unlink of a name ("/<object>"), in the directory above. Never follows a
// symbolic link; the descriptor is close-on-exec.
int OpenSharedObject(const std::string& name, int flags, mode_t mode);
int UnlinkSharedObject(const std::string& name);

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_SHARED_OBJECTS_H
