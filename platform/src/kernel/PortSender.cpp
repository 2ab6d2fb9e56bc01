// The socket end of the writers: one connection per port id, shared by every thread of the
// team, made at the first write and replaced at most a few times a second when it fails.
#include <OS.h>
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <new>
#include <shared_mutex>

#include "kernel/Deadline.h"
#include "kernel/OwnedMutex.h"
#include "kernel/PortSocket.h"
#include "kernel/RuntimeDirectory.h"
#include "support/ErrnoStatus.h"

namespace wisp_kernel {

namespace {
// A traced team writes to the port of its viewer, and to a new one when the viewer restarts;
// a few slots are plenty, and the slot of a port nobody writes to any more is reused.
constexpr int kConnectionCount = 16;
// A failed or lost connection costs a connect attempt at most this often (microseconds), so a
// dead viewer costs the traced threads almost nothing.
constexpr bigtime_t kReconnectInterval = 200000;
// The send result that is no status: the connection is gone and may be replaced.
constexpr status_t kConnectionLost = 1;

struct Connection {
    std::atomic<port_id> port{0};  // 0: a free slot (port ids are positive)
    // Shared while sending on fd, exclusive while replacing it: a reconnect never closes a
    // descriptor that another thread is sending on.
    std::shared_mutex lock;
    // Held by the thread that makes a connect attempt, for that attempt only (a non-blocking
    // connect: microseconds). The threads that write meanwhile wait for it and then use the
    // new connection, rather than lose their message because an attempt was just made; a
    // signal handler that interrupted the attempt gives its message up instead.
    OwnedMutex attemptLock;
    int fd = -1;  // changed under the exclusive lock only
    std::atomic<bool> connected{false};
    std::atomic<bigtime_t> lastAttempt{0};  // system_time() of the last connect, 0: none yet
    std::atomic<status_t> lastError{B_BAD_PORT_ID};  // what a write between attempts returns
};

Connection gConnections[kConnectionCount];
std::atomic<void (*)()> gBeforeConnect{nullptr};  // SetBeforeConnectHook

OwnedMutex gClaimLock;  // taken to give a slot to a port
int gNextEviction = 0;  // guarded by gClaimLock

// The child of fork() keeps the connections: packets are atomic, so parent and child can send
// on the same one. The claim and attempt locks are held across fork(), so that the child never
// inherits one held by a thread it lacks; the sending locks, which a fork must not wait for
// (a thread may wait in its send), are made anew.
void HoldLocksForFork() {
    gClaimLock.BeforeFork();
    for (Connection& connection : gConnections) connection.attemptLock.BeforeFork();
}

void ReleaseLocksInParent() {
    for (Connection& connection : gConnections) connection.attemptLock.AfterForkInParent();
    gClaimLock.AfterForkInParent();
}

void ResetLocksInChild() {
    for (Connection& connection : gConnections) {
        new (&connection.lock) std::shared_mutex;
        connection.attemptLock.AfterForkInChild();
    }
    gClaimLock.AfterForkInChild();
}

[[maybe_unused]] const int kForkHandler =
    pthread_atfork(&HoldLocksForFork, &ReleaseLocksInParent, &ResetLocksInChild);

Connection* FindConnection(port_id port) {
    for (Connection& connection : gConnections) {
        if (connection.port.load(std::memory_order_acquire) == port) return &connection;
    }
    return nullptr;
}

// Under the exclusive lock.
void Disconnect(Connection* connection) {
    connection->connected.store(false, std::memory_order_relaxed);
    int fd = connection->fd;
    connection->fd = -1;
    if (fd >= 0) close(fd);
}

void GiveSlotTo(Connection* connection, port_id port) {
    connection->lastAttempt.store(0, std::memory_order_relaxed);
    connection->lastError.store(B_BAD_PORT_ID, std::memory_order_relaxed);
    connection->port.store(port, std::memory_order_release);
}

// The slot of the port, given to it when it has none: a free slot, else the slot of a port
// that no thread is writing to right now (an unconnected one first). NULL when every slot is
// in use at this moment (B_NO_MORE_PORTS), or when the calling thread is claiming one already,
// interrupted by a signal handler that writes (B_WOULD_BLOCK).
Connection* ClaimConnection(port_id port, status_t* status) {
    OwnedHold hold(gClaimLock);
    *status = hold.Held() ? B_NO_MORE_PORTS : B_WOULD_BLOCK;
    if (!hold.Held()) return nullptr;
    if (Connection* connection = FindConnection(port)) return connection;
    for (Connection& connection : gConnections) {
        if (connection.port.load(std::memory_order_relaxed) == 0) {
            GiveSlotTo(&connection, port);
            return &connection;
        }
    }
    for (bool connectedToo : {false, true}) {
        for (int i = 0; i < kConnectionCount; i++) {
            Connection& connection = gConnections[(gNextEviction + i) % kConnectionCount];
            if (!connectedToo && connection.connected.load(std::memory_order_relaxed)) continue;
            std::unique_lock<std::shared_mutex> exclusive(connection.lock, std::try_to_lock);
            if (!exclusive.owns_lock()) continue;
            Disconnect(&connection);
            GiveSlotTo(&connection, port);
            gNextEviction = (gNextEviction + i + 1) % kConnectionCount;
            return &connection;
        }
    }
    return nullptr;
}

status_t ConnectToPort(port_id port, int* fd) {
    sockaddr_un address;
    status_t status = PortSocketAddress(port, false, &address);
    if (status == B_ENTRY_NOT_FOUND) return B_BAD_PORT_ID;  // no runtime directory, no ports
    if (status != B_OK) return status;
    int socketFd = OpenPacketSocket();
    if (socketFd < 0) return wisp_platform::StatusFromErrno(errno);
    RaiseSendBuffer(socketFd);
    if (connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        int error = errno;
        close(socketFd);
        // ECONNREFUSED: a socket file whose reader has died. EAGAIN: the reader's queue of
        // connections waiting to be accepted is full.
        if (error == ENOENT || error == ECONNREFUSED) return B_BAD_PORT_ID;
        return wisp_platform::StatusFromErrno(error);
    }
    if (!PeerIsOurUser(socketFd)) {
        close(socketFd);
        return B_PERMISSION_DENIED;
    }
    *fd = socketFd;
    return B_OK;
}

// Replaces a lost or missing connection, unless the last attempt was made too recently: then
// the write fails at once with that attempt's result.
status_t Reconnect(Connection* connection, port_id port) {
    if (connection->connected.load(std::memory_order_acquire)) return B_OK;
    OwnedHold attempt(connection->attemptLock);
    if (!attempt.Held()) return B_WOULD_BLOCK;  // this thread's own attempt, interrupted
    if (connection->connected.load(std::memory_order_acquire)) return B_OK;  // made meanwhile
    bigtime_t now = system_time();
    bigtime_t last = connection->lastAttempt.load(std::memory_order_relaxed);
    if (last != 0 && now - last < kReconnectInterval) {
        return connection->lastError.load(std::memory_order_relaxed);
    }
    std::unique_lock<std::shared_mutex> exclusive(connection->lock, std::try_to_lock);
    // Threads are still leaving the old connection: the next write tries again rather than
    // wait for them.
    if (!exclusive.owns_lock()) return B_WOULD_BLOCK;
    if (connection->port.load(std::memory_order_relaxed) != port) return B_WOULD_BLOCK;
    connection->lastAttempt.store(now, std::memory_order_relaxed);
    Disconnect(connection);
    if (void (*hook)() = gBeforeConnect.load(std::memory_order_relaxed)) hook();
    int fd = -1;
    status_t status = ConnectToPort(port, &fd);
    if (status == B_OK) {
        connection->fd = fd;
        connection->connected.store(true, std::memory_order_release);
    } else {
        connection->lastError.store(status, std::memory_order_relaxed);
    }
    return status;
}

// Sends one packet {code, pieces...} without copying the bytes. MSG_NOSIGNAL: a closed reader
// gives EPIPE, never SIGPIPE. MSG_DONTWAIT: a full port waits in ppoll, bounded by the
// deadline, never in the send itself.
status_t SendPacket(int fd, int32 code, const wisp_port_piece* pieces, int32 count, uint32 flags,
                    const Deadline& deadline) {
    iovec parts[1 + WISP_PORT_MAX_PIECES];
    parts[0] = {&code, kPortCodeSize};
    size_t used = 1;
    for (int32 i = 0; i < count && i < WISP_PORT_MAX_PIECES; i++) {
        if (pieces[i].size == 0) continue;
        parts[used++] = {const_cast<void*>(pieces[i].data), pieces[i].size};
    }
    msghdr message = {};
    message.msg_iov = parts;
    message.msg_iovlen = used;
    for (;;) {
        if (sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) return B_OK;
        switch (errno) {
            case EINTR:
                continue;
            case EAGAIN:
            case ENOBUFS: {
                if (deadline.Expired()) return deadline.TimeoutStatus();
                pollfd writable = {fd, POLLOUT, 0};
                timespec left;
                if (ppoll(&writable, 1, deadline.Remaining(&left), nullptr) < 0 && errno == EINTR &&
                    (flags & B_CAN_INTERRUPT)) {
                    return B_INTERRUPTED;
                }
                continue;
            }
            case EMSGSIZE:
                return B_BAD_VALUE;  // more than a packet can hold: lost, the connection stays
            case EPIPE:
            case ECONNRESET:
            case ENOTCONN:
            case ECONNREFUSED:
                return kConnectionLost;
            default:
                return wisp_platform::StatusFromErrno(errno);
        }
    }
}
}  // namespace

void SetBeforeConnectHook(void (*hook)()) { gBeforeConnect.store(hook); }

status_t WritePiecesToPortSocket(port_id port, int32 code, const wisp_port_piece* pieces,
                                 int32 count, uint32 flags, const Deadline& deadline) {
    // A few rounds at most: the slot may go to another port, or the connection be found lost
    // and replaced, between looking it up and sending.
    for (int round = 0; round < 3; round++) {
        Connection* connection = FindConnection(port);
        status_t claimed = B_OK;
        if (connection == nullptr) connection = ClaimConnection(port, &claimed);
        if (connection == nullptr) return claimed;
        if (connection->connected.load(std::memory_order_acquire)) {
            std::shared_lock<std::shared_mutex> sending(connection->lock);
            if (connection->port.load(std::memory_order_relaxed) != port) continue;
            if (connection->connected.load(std::memory_order_relaxed)) {
                status_t status = SendPacket(connection->fd, code, pieces, count, flags, deadline);
                if (status != kConnectionLost) return status;
                connection->lastError.store(B_BAD_PORT_ID, std::memory_order_relaxed);
                connection->connected.store(false, std::memory_order_release);
            }
        }
        status_t status = Reconnect(connection, port);
        if (status != B_OK) return status;
    }
    return B_BAD_PORT_ID;  // lost again right after every reconnect
}

}  // namespace wisp_kernel
