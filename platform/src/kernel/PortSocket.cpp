// The packet sockets of the ports.
#include "kernel/PortSocket.h"

#include <sys/socket.h>
#include <unistd.h>

namespace wisp_kernel {

namespace {
constexpr int kSocketBufferSize = 4 << 20;

// The forcing option passes the system's limit (net.core.wmem_max / rmem_max) and works for a
// privileged process only; everyone else gets what the limit allows.
void RaiseBuffer(int fd, int forcingOption, int option) {
    int size = kSocketBufferSize;
    if (setsockopt(fd, SOL_SOCKET, forcingOption, &size, sizeof(size)) != 0) {
        setsockopt(fd, SOL_SOCKET, option, &size, sizeof(size));
    }
}
}  // namespace

int OpenPacketSocket() { return socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

void RaiseSendBuffer(int fd) { RaiseBuffer(fd, SO_SNDBUFFORCE, SO_SNDBUF); }

void RaiseReceiveBuffer(int fd) { RaiseBuffer(fd, SO_RCVBUFFORCE, SO_RCVBUF); }

bool PeerIsOurUser(int fd) {
    struct ucred peer;
    socklen_t length = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
    return peer.uid == geteuid();
}

}  // namespace wisp_kernel
