// The per-user runtime directory of a namespace, which holds the port sockets.
#ifndef PLATFORM_KERNEL_RUNTIME_DIRECTORY_H
#define PLATFORM_KERNEL_RUNTIME_DIRECTORY_H

#include <OS.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace wisp_kernel {

// Checks that the runtime directory of the current namespace is the user's own private
// directory (not a symbolic link, owned by the user, no access for group or others) and sets
// *path. With `create`, a missing directory is made with mode 0700; without, a missing
// directory gives B_ENTRY_NOT_FOUND. A directory that fails the checks gives
// B_PERMISSION_DENIED and must not be used.
status_t CheckRuntimeDirectory(bool create, std::string* path);

// The address of the socket of a port: "<runtime directory>/port-<id>". The directory is
// checked (and made, with `create`) first.
status_t PortSocketAddress(port_id port, bool create, sockaddr_un* address);

// Removes the socket files of the namespace's ports whose reader is gone (it was killed):
// those that refuse connections and are more than a moment old.
void RemoveStaleSockets();

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_RUNTIME_DIRECTORY_H
