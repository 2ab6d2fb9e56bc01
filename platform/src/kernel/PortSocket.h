// What both ends of a port share: the packet socket, its buffer sizes and the peer check.
//
// A port is a listening AF_UNIX SOCK_SEQPACKET socket in the runtime directory, owned by the
// team that created it (the reader). Every writing team connects once and sends one packet
// per message:
//   +0  int32   code   host byte order
//   +4  ...     the message's bytes (possibly none)
#ifndef PLATFORM_KERNEL_PORT_SOCKET_H
#define PLATFORM_KERNEL_PORT_SOCKET_H

#include <OS.h>
#include <WispPorts.h>
#include <stddef.h>

namespace wisp_kernel {

constexpr size_t kPortCodeSize = sizeof(int32);

// A non-blocking, close-on-exec AF_UNIX packet socket; -1 with errno on failure.
int OpenPacketSocket();

// Raises the send buffer of a sending socket. The kernel charges the packets queued on a
// connection to the sender's send buffer, so this is what decides how many messages wait
// while the reader is busy (about 6,500 small ones at 4 MiB; the default holds a few hundred).
void RaiseSendBuffer(int fd);

// Raises the receive buffer of the listening socket (the connections it accepts inherit it),
// for kernels that charge queued packets to the receiver.
void RaiseReceiveBuffer(int fd);

// Whether the process at the other end of a connected socket runs as our user.
bool PeerIsOurUser(int fd);

class Deadline;

// write_port_etc through the port's socket (PortSender.cpp): for ports without a ring, and
// writers that cannot use it.
// The message's bytes are the concatenation of the pieces (at most WISP_PORT_MAX_PIECES), sent
// as one packet.
status_t WritePiecesToPortSocket(port_id port, int32 code, const wisp_port_piece* pieces,
                                 int32 count, uint32 flags, const Deadline& deadline);

// For tests: called by a writer that holds a connection's attempt lock, just before it
// connects (nullptr: nothing).
void SetBeforeConnectHook(void (*hook)());

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_PORT_SOCKET_H
