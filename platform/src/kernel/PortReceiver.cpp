// The reading end of the ports: the ring of each port of this team, and its listening socket
// with the connections of the writers that send through it, served through one epoll set per
// port. On a port with a ring, a relay thread moves what comes through the socket into the
// ring, so that the reader waits on the ring alone.
#include <OS.h>
#include <WispPorts.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kernel/Deadline.h"
#include "kernel/OsName.h"
#include "kernel/PortRing.h"
#include "kernel/PortRingObject.h"
#include "kernel/PortSocket.h"
#include "kernel/RuntimeDirectory.h"
#include "kernel/SharedObjects.h"
#include "kernel/ThreadCache.h"
#include "support/ErrnoStatus.h"

namespace wisp_kernel {

namespace {
// How many random ids create_port tries before it gives up.
constexpr int kBindAttempts = 64;
// The reader of a ring naps this long between looks while messages keep coming, or while a
// reservation waits to be published: writers make no system call to wake it meanwhile. Short
// against the time a writer takes to fill its lane: a thread tracing 1000-character texts flat
// out fills a lane of the viewer's ring in about half a millisecond, and lost a third of its
// traces while the reader napped a millisecond.
constexpr bigtime_t kRingNap = 100;
// Once no message has come for this long, the reader sleeps until a writer wakes it.
constexpr bigtime_t kRingBusyPeriod = 20000;
// The longest single sleep, so that an absent wake-up can never keep the reader for long.
constexpr bigtime_t kRingLongestSleep = 1000000;
// A batch read that finds fewer messages than this has caught up with the writers: the next
// one naps first (kRingNap at most, within its deadline), so that it takes a batch worth the
// call rather than follow the writers message by message, taking their cache lines from them
// at each one.
constexpr int32 kFewMessages = 64;
// How often the relay looks again at a full ring.
constexpr bigtime_t kRelayRoomPoll = 1000;

struct ReceivingPort {
    port_id id = 0;
    team_id team = 0;  // a forked child does not own its parent's ports
    std::string name;
    int32 capacity = 0;
    sockaddr_un address = {};
    int listener = -1;
    int poller = -1;  // epoll set: the listener, the wake-up event and every connection
    int wakeUp = -1;  // eventfd, readable once the port is deleted
    std::atomic<bool> deleted{false};
    std::atomic<int32> totalCount{0};

    // The ring, when the port has one; its reader state belongs to the reader whose turn it is.
    size_t ringBytes = 0;  // asked for; 0: the default for the capacity
    size_t ringSize = 0;
    Ring ring;
    std::string ringProblem;      // why the port has no ring, when one was asked for
    bigtime_t lastMessageAt = 0;  // when the reader last found the ring empty after a message
    bool busy = false;
    bool fewTaken = false;  // the last batch read found only a few messages

    // One reader at a time: the reader whose turn it is owns the members below.
    std::mutex turnLock;
    std::condition_variable turnFree;
    bool reading = false;  // guarded by turnLock
    std::vector<int> connections;
    int pending = -1;       // the connection whose next message port_buffer_size_etc announced
    bool listening = true;  // false while accepting waits for a free descriptor

    // Runs when delete_port has dropped the port and the last reader has left it, so no
    // descriptor is closed under a reader. shutdown() first: a forked child may hold copies of
    // the descriptors, and the writers must see the end of the port all the same.
    ~ReceivingPort() {
        for (int fd : connections) {
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
        for (int fd : {listener, poller, wakeUp}) {
            if (fd < 0) continue;
            if (fd == listener) shutdown(fd, SHUT_RDWR);
            close(fd);
        }
        if (ring.Valid()) munmap(ring.Header(), ringSize);
    }
};

std::mutex gPortsLock;
std::map<port_id, std::shared_ptr<ReceivingPort>> gPorts;

// Held across fork() so that the child never inherits the table locked by a thread it lacks.
[[maybe_unused]] const int kForkHandler = pthread_atfork(
    [] { gPortsLock.lock(); }, [] { gPortsLock.unlock(); }, [] { gPortsLock.unlock(); });

std::shared_ptr<ReceivingPort> FindPort(port_id id) {
    std::lock_guard<std::mutex> hold(gPortsLock);
    auto found = gPorts.find(id);
    if (found == gPorts.end() || found->second->team != CurrentTeam()) return nullptr;
    return found->second;
}

// The ring port the calling thread read last, held by the thread, so that a reader that reads
// one port message after message takes neither the table's lock nor a reference per message.
// It lets go once the port is deleted (or the thread reads another port, or ends). Only ports
// with a ring: their writers learn of the deletion from the ring, whereas the writers of a
// socket port learn of it when the port's last holder lets go and its connections close.
struct ReaderCache {
    port_id id = 0;
    std::shared_ptr<ReceivingPort> port;
};
thread_local ReaderCache tReaderCache;

// The port to read; `held` keeps a port that is not cached for the length of the call.
ReceivingPort* FindReadPort(port_id id, std::shared_ptr<ReceivingPort>* held) {
    ReaderCache& cache = tReaderCache;
    if (cache.id == id && cache.port && !cache.port->deleted.load(std::memory_order_acquire) &&
        cache.port->team == CurrentTeam()) {
        return cache.port.get();
    }
    cache.port.reset();
    cache.id = 0;
    *held = FindPort(id);
    if (*held && (*held)->ring.Valid()) {
        cache.port = *held;
        cache.id = id;
    }
    return held->get();
}

port_id RandomPortId() {
    uint32 random = 0;
    if (getrandom(&random, sizeof(random), GRND_NONBLOCK) != sizeof(random)) {
        random =
            static_cast<uint32>(system_time()) * 2654435761u ^ static_cast<uint32>(CurrentThread());
    }
    port_id id = static_cast<port_id>(random & 0x7fffffff);
    return id != 0 ? id : 1;
}

// Binds the listener at the socket of an unused random id. An id whose socket file exists is
// skipped even when its reader is dead: unlinking it could race with another team binding the
// same id, and the file goes with the runtime directory.
status_t BindToUnusedId(ReceivingPort* port) {
    for (int attempt = 0; attempt < kBindAttempts; attempt++) {
        port_id id = RandomPortId();
        status_t status = PortSocketAddress(id, true, &port->address);
        if (status != B_OK) return status;
        if (bind(port->listener, reinterpret_cast<const sockaddr*>(&port->address),
                 sizeof(port->address)) == 0) {
            port->id = id;
            return B_OK;
        }
        if (errno != EADDRINUSE) return wisp_platform::StatusFromErrno(errno);
    }
    return B_NO_MORE_PORTS;
}

bool Watch(ReceivingPort* port, int fd, int operation, uint32 events) {
    epoll_event event = {};
    event.events = events;
    event.data.fd = fd;
    return epoll_ctl(port->poller, operation, fd, &event) == 0;
}

// With no descriptor left, the listener would wake every wait at once without a connection to
// accept: it is left out until a connection is dropped.
void SetListening(ReceivingPort* port, bool listening) {
    if (port->listening == listening) return;
    port->listening = listening;
    Watch(port, port->listener, EPOLL_CTL_MOD, listening ? static_cast<uint32>(EPOLLIN) : 0);
}

void AcceptConnections(ReceivingPort* port) {
    for (;;) {
        int fd = accept4(port->listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                SetListening(port, false);
            }
            return;
        }
        // The directory is private, but root can reach it: only our user may write.
        if (!PeerIsOurUser(fd) || !Watch(port, fd, EPOLL_CTL_ADD, EPOLLIN)) {
            close(fd);
            continue;
        }
        port->connections.push_back(fd);
    }
}

void DropConnection(ReceivingPort* port, int fd) {
    epoll_ctl(port->poller, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    port->connections.erase(std::remove(port->connections.begin(), port->connections.end(), fd),
                            port->connections.end());
    if (port->pending == fd) port->pending = -1;
    SetListening(port, true);
}

constexpr ssize_t kNothingWaiting = -1;

// The size of the next packet of a connection, code included (MSG_TRUNC gives the whole size
// whatever the buffer); kNothingWaiting when none is there yet; 0 at the end of the connection
// (or for an empty packet, which no writer of ours sends: its connection is dropped too).
ssize_t PeekPacketSize(int fd) {
    int32 code;
    for (;;) {
        ssize_t size = recv(fd, &code, sizeof(code), MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (size >= 0) return size;
        if (errno == EINTR) continue;
        return errno == EAGAIN ? kNothingWaiting : 0;  // any other error ends the connection
    }
}

void DiscardPacket(int fd) {
    int32 code;
    recv(fd, &code, sizeof(code), MSG_DONTWAIT);
}

// One event of the port's epoll set, waiting no longer than the deadline. epoll_pwait2 takes
// the time left to the nanosecond; kernels before 5.11 lack it and get epoll_wait with the
// time rounded up to milliseconds.
int WaitForEvent(ReceivingPort* port, const Deadline& deadline, epoll_event* event) {
    static std::atomic<bool> lacksPwait2{false};
    timespec left;
    const timespec* timeout = deadline.Remaining(&left);
    if (!lacksPwait2.load(std::memory_order_relaxed)) {
        int count = epoll_pwait2(port->poller, event, 1, timeout, nullptr);
        if (count >= 0 || errno != ENOSYS) return count;
        lacksPwait2.store(true, std::memory_order_relaxed);
    }
    int milliseconds = -1;
    if (timeout != nullptr) {
        int64 rounded = (int64{timeout->tv_sec} * 1000000000 + timeout->tv_nsec + 999999) / 1000000;
        milliseconds = static_cast<int>(std::min<int64>(rounded, INT32_MAX));
    }
    return epoll_wait(port->poller, event, 1, milliseconds);
}

// Waits for the next message of any writer. In the reader's turn. Level-triggered epoll with
// one event per wait hands out the ready connections in turn, so a busy writer cannot starve
// the others; each connection's messages come in the order they were written.
status_t WaitForMessage(ReceivingPort* port, const Deadline& deadline, uint32 flags, int* from,
                        ssize_t* packetSize) {
    if (port->pending >= 0) {
        ssize_t size = PeekPacketSize(port->pending);
        if (size >= static_cast<ssize_t>(kPortCodeSize)) {
            *from = port->pending;
            *packetSize = size;
            return B_OK;
        }
        port->pending = -1;
    }
    for (;;) {
        if (port->deleted.load(std::memory_order_acquire)) return B_BAD_PORT_ID;
        epoll_event event;
        int count = WaitForEvent(port, deadline, &event);
        if (count < 0) {
            if (errno != EINTR) return wisp_platform::StatusFromErrno(errno);
            if (flags & B_CAN_INTERRUPT) return B_INTERRUPTED;
            continue;
        }
        if (count == 0) return deadline.TimeoutStatus();
        int fd = event.data.fd;
        if (fd == port->wakeUp) return B_BAD_PORT_ID;
        if (fd == port->listener) {
            AcceptConnections(port);
            continue;
        }
        ssize_t size = PeekPacketSize(fd);
        if (size >= static_cast<ssize_t>(kPortCodeSize)) {
            *from = fd;
            *packetSize = size;
            return B_OK;
        }
        if (size == 0) {
            DropConnection(port, fd);
        } else if (size != kNothingWaiting) {
            DiscardPacket(fd);  // too short to hold a code: not one of ours
        }
    }
}

// The reader's turn, waited for no longer than the deadline allows; given back when the object
// goes. (A condition variable rather than a timed mutex: thread sanitizers do not see the lock
// of the latter.)
class ReaderTurn {
public:
    ReaderTurn(ReceivingPort* port, const Deadline& deadline) : fPort(port) {
        std::unique_lock<std::mutex> hold(port->turnLock);
        auto isFree = [port] { return !port->reading; };
        if (isFree()) {
            // The usual case, one reader: no clock is read (wait_for would read it at once).
        } else if (deadline.Forever()) {
            port->turnFree.wait(hold, isFree);
        } else {
            timespec left = {};
            deadline.Remaining(&left);
            auto wait = std::chrono::seconds(left.tv_sec) + std::chrono::nanoseconds(left.tv_nsec);
            if (!port->turnFree.wait_for(hold, wait, isFree)) return;
        }
        port->reading = true;
        fTaken = true;
    }
    ~ReaderTurn() {
        if (!fTaken) return;
        std::lock_guard<std::mutex> hold(fPort->turnLock);
        fPort->reading = false;
        fPort->turnFree.notify_one();
    }
    bool Taken() const { return fTaken; }

private:
    ReceivingPort* fPort;
    bool fTaken = false;
};

// Microseconds left before the deadline, at most `limit`.
bigtime_t TimeLeft(const Deadline& deadline, bigtime_t limit) {
    timespec left;
    const timespec* remaining = deadline.Remaining(&left);
    if (remaining == nullptr) return limit;
    bigtime_t micros = static_cast<bigtime_t>(left.tv_sec) * 1000000 + left.tv_nsec / 1000;
    return micros < limit ? micros : limit;
}

// Waits for the next message of the ring. In the reader's turn.
status_t WaitForRingMessage(ReceivingPort* port, const Deadline& deadline, uint32 flags,
                            int32* code, size_t* size) {
    for (;;) {
        if (port->deleted.load(std::memory_order_acquire)) return B_BAD_PORT_ID;
        RingNext next = port->ring.Look(code, size, &system_time);
        if (next == RingNext::kMessage) {
            port->busy = true;
            return B_OK;
        }
        if (deadline.Expired()) return deadline.TimeoutStatus();
        // Idle from the first time nothing was found after a message.
        bigtime_t now = system_time();
        if (port->busy) {
            port->busy = false;
            port->lastMessageAt = now;
        }
        bool deep = next == RingNext::kEmpty && now - port->lastMessageAt >= kRingBusyPeriod;
        bigtime_t wait = TimeLeft(deadline, deep ? kRingLongestSleep : kRingNap);
        if (!port->ring.Sleep(wait, deep, port->deleted) && (flags & B_CAN_INTERRUPT)) {
            return B_INTERRUPTED;
        }
    }
}

// Moves what writers send through the socket of a port with a ring into the ring, each
// connection's messages in their order. Ends when the port is deleted. Holds the port, so that
// it outlives a table of ports destroyed at exit while this still runs.
void RelaySocketToRing(std::shared_ptr<ReceivingPort> port) {
    std::vector<char> packet;
    Deadline forever(0, 0);
    for (;;) {
        int from = -1;
        ssize_t packetSize = 0;
        status_t status = WaitForMessage(port.get(), forever, 0, &from, &packetSize);
        if (status == B_BAD_PORT_ID) return;
        if (status != B_OK) {
            snooze(kRelayRoomPoll);  // a failing epoll set: do not spin
            continue;
        }
        packet.resize(static_cast<size_t>(packetSize));
        ssize_t received;
        do {
            received = recv(from, packet.data(), packet.size(), MSG_DONTWAIT);
        } while (received < 0 && errno == EINTR);
        port->pending = -1;
        if (received < static_cast<ssize_t>(kPortCodeSize)) continue;
        int32 code;
        memcpy(&code, packet.data(), sizeof(code));
        // A full ring holds the socket's writers back, as a full socket would.
        size_t size = static_cast<size_t>(received) - kPortCodeSize;
        wisp_port_piece piece = {packet.data() + kPortCodeSize, size};
        while ((status = port->ring.Write(code, &piece, 1, size)) == B_WOULD_BLOCK &&
               !port->deleted.load(std::memory_order_acquire)) {
            snooze(kRelayRoomPoll);
        }
        if (status == B_BAD_VALUE) port->ring.Header()->dropped.fetch_add(1);
    }
}

// Starts the relay with every signal blocked: signals are for the application's own threads.
bool StartRelay(const std::shared_ptr<ReceivingPort>& port) {
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    bool started = true;
    try {
        std::thread(RelaySocketToRing, port).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

std::string SizeText(size_t bytes) {
    char text[32];
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) {
        snprintf(text, sizeof(text), "%zu MiB", bytes >> 20);
    } else {
        snprintf(text, sizeof(text), "%zu bytes", bytes);
    }
    return text;
}

// Gives the port its ring; without one (no shared memory, a foreign object under the name)
// the port works through its socket alone, and says why.
void AddRing(const std::shared_ptr<ReceivingPort>& port) {
    RemoveOrphanedRingObjects(false);
    RemoveStaleSockets();
    size_t size = 0;
    int error = 0;
    status_t status =
        CreateRingObject(port->id, port->team, RingCellCount(port->capacity, port->ringBytes),
                         &port->ring, &size, &error);
    if (status != B_OK) {
        port->ring = Ring();
        size_t messageBytes =
            size_t{RingCellCount(port->capacity, port->ringBytes)} * kRingCellSize;
        port->ringProblem = "could not make the " + SizeText(messageBytes) + " ring of port " +
                            std::to_string(port->id) + ": reserving " + std::to_string(size) +
                            " bytes at " + SharedObjectPath(RingObjectName(port->id)) +
                            " failed: " + (error != 0 ? strerror(error) : "not usable") +
                            "; the port works through its socket only";
        return;
    }
    port->ringSize = size;
    if (!StartRelay(port)) {
        munmap(port->ring.Header(), size);
        port->ring = Ring();
        RemoveRingObject(port->id);
        port->ringProblem = "could not start the thread that relays the socket into the ring";
    }
}

port_id CreatePort(int32 capacity, const char* name, bool withRing, size_t ringBytes) {
    if (capacity < 1) return B_BAD_VALUE;
    auto port = std::make_shared<ReceivingPort>();
    port->ringBytes = ringBytes;
    port->team = CurrentTeam();
    port->name = name ? name : "";
    port->capacity = capacity;
    port->listener = OpenPacketSocket();
    if (port->listener < 0) return wisp_platform::StatusFromErrno(errno);
    RaiseReceiveBuffer(port->listener);
    status_t status = BindToUnusedId(port.get());
    if (status != B_OK) return status;

    port->poller = epoll_create1(EPOLL_CLOEXEC);
    port->wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listen(port->listener, SOMAXCONN) != 0 || port->poller < 0 || port->wakeUp < 0 ||
        !Watch(port.get(), port->listener, EPOLL_CTL_ADD, EPOLLIN) ||
        !Watch(port.get(), port->wakeUp, EPOLL_CTL_ADD, EPOLLIN)) {
        status = wisp_platform::StatusFromErrno(errno);
        unlink(port->address.sun_path);
        return status;
    }
    // The ring comes after the socket listens: a ring whose socket does not accept is an
    // orphan that another team's create_port removes.
    if (withRing) AddRing(port);
    std::lock_guard<std::mutex> hold(gPortsLock);
    gPorts[port->id] = port;
    return port->id;
}
}  // namespace

}  // namespace wisp_kernel

using wisp_kernel::ReceivingPort;

port_id create_port(int32 capacity, const char* name) {
    return wisp_kernel::CreatePort(capacity, name, true, 0);
}

port_id wisp_create_socket_port(int32 capacity, const char* name) {
    return wisp_kernel::CreatePort(capacity, name, false, 0);
}

port_id wisp_create_port_sized(int32 capacity, const char* name, size_t ringBytes) {
    return wisp_kernel::CreatePort(capacity, name, true, ringBytes);
}

status_t delete_port(port_id id) {
    std::shared_ptr<ReceivingPort> port;
    {
        std::lock_guard<std::mutex> hold(wisp_kernel::gPortsLock);
        auto found = wisp_kernel::gPorts.find(id);
        if (found == wisp_kernel::gPorts.end() ||
            found->second->team != wisp_kernel::CurrentTeam()) {
            return B_BAD_PORT_ID;
        }
        port = std::move(found->second);
        wisp_kernel::gPorts.erase(found);
    }
    // A reader blocked on the port wakes up with B_BAD_PORT_ID and lets go of it.
    port->deleted.store(true, std::memory_order_release);
    uint64_t one = 1;
    ssize_t written = write(port->wakeUp, &one, sizeof(one));
    (void)written;  // a counter that is already set wakes the readers as well
    if (port->ring.Valid()) {
        port->ring.Header()->closed.store(1, std::memory_order_seq_cst);
        port->ring.WakeReader();
        wisp_kernel::RemoveRingObject(id);
    }
    unlink(port->address.sun_path);
    return B_OK;
}

namespace wisp_kernel {
namespace {
// The next message of a port without a ring, into the buffer (cut at its end, as the kernel
// does with a packet larger than the buffer): the bytes received; *fullSize, the message's.
// In the reader's turn.
ssize_t ReadSocketMessage(ReceivingPort* port, const Deadline& deadline, uint32 flags, int32* code,
                          void* buffer, size_t bufferSize, size_t* fullSize) {
    int from = -1;
    ssize_t packetSize = 0;
    status_t status = WaitForMessage(port, deadline, flags, &from, &packetSize);
    if (status != B_OK) return status;
    int32 receivedCode = 0;
    iovec parts[2] = {{&receivedCode, kPortCodeSize}, {buffer, bufferSize}};
    msghdr message = {};
    message.msg_iov = parts;
    message.msg_iovlen = bufferSize > 0 ? 2 : 1;
    // A packet larger than the buffer fills it and the rest is discarded by the kernel.
    ssize_t received;
    do {
        received = recvmsg(from, &message, MSG_DONTWAIT);
    } while (received < 0 && errno == EINTR);
    port->pending = -1;
    if (received < 0) return wisp_platform::StatusFromErrno(errno);
    if (received < static_cast<ssize_t>(kPortCodeSize)) return B_ERROR;
    port->totalCount.fetch_add(1, std::memory_order_relaxed);
    if (code) *code = receivedCode;
    *fullSize = static_cast<size_t>(packetSize) - kPortCodeSize;
    return received - static_cast<ssize_t>(kPortCodeSize);
}
}  // namespace
}  // namespace wisp_kernel

ssize_t read_port_etc(port_id id, int32* code, void* buffer, size_t bufferSize, uint32 flags,
                      bigtime_t timeout) {
    using namespace wisp_kernel;
    if (buffer == nullptr && bufferSize > 0) return B_BAD_VALUE;
    std::shared_ptr<ReceivingPort> held;
    ReceivingPort* port = FindReadPort(id, &held);
    if (port == nullptr) return B_BAD_PORT_ID;
    Deadline deadline(flags, timeout);
    ReaderTurn turn(port, deadline);
    if (!turn.Taken()) return deadline.TimeoutStatus();

    if (port->ring.Valid()) {
        int32 ringCode = 0;
        size_t size = 0;
        status_t status = WaitForRingMessage(port, deadline, flags, &ringCode, &size);
        if (status != B_OK) return status;
        port->ring.Take(buffer, bufferSize);
        port->totalCount.fetch_add(1, std::memory_order_relaxed);
        if (code) *code = ringCode;
        return static_cast<ssize_t>(size < bufferSize ? size : bufferSize);
    }
    size_t fullSize = 0;
    return ReadSocketMessage(port, deadline, flags, code, buffer, bufferSize, &fullSize);
}

ssize_t wisp_read_port_messages(port_id id, void* buffer, size_t bufferSize, int32* count,
                                uint32 flags, bigtime_t timeout) {
    using namespace wisp_kernel;
    if (buffer == nullptr || count == nullptr || bufferSize < sizeof(wisp_port_record)) {
        return B_BAD_VALUE;
    }
    *count = 0;
    std::shared_ptr<ReceivingPort> held;
    ReceivingPort* port = FindReadPort(id, &held);
    if (port == nullptr) return B_BAD_PORT_ID;
    Deadline deadline(flags, timeout);
    ReaderTurn turn(port, deadline);
    if (!turn.Taken()) return deadline.TimeoutStatus();

    if (port->ring.Valid()) {
        int32 ringCode = 0;
        size_t size = 0;
        if (port->fewTaken) {
            port->fewTaken = false;
            bigtime_t nap = TimeLeft(deadline, kRingNap);
            if (!port->ring.Sleep(nap, false, port->deleted) && (flags & B_CAN_INTERRUPT)) {
                return B_INTERRUPTED;
            }
        }
        status_t status = WaitForRingMessage(port, deadline, flags, &ringCode, &size);
        if (status != B_OK) return status;
        size_t used = port->ring.TakeMany(buffer, bufferSize, count, &system_time);
        port->fewTaken = *count < kFewMessages;
        port->totalCount.fetch_add(*count, std::memory_order_relaxed);
        return static_cast<ssize_t>(used);
    }
    wisp_port_record record = {};
    char* bytes = static_cast<char*>(buffer) + sizeof(record);
    size_t fullSize = 0;
    ssize_t received = ReadSocketMessage(port, deadline, flags, &record.code, bytes,
                                         bufferSize - sizeof(record), &fullSize);
    if (received < 0) return received;
    record.size = static_cast<uint32>(fullSize);
    memcpy(buffer, &record, sizeof(record));
    *count = 1;
    size_t used = (sizeof(record) + static_cast<size_t>(received) + 7) & ~size_t{7};
    return static_cast<ssize_t>(used < bufferSize ? used : bufferSize);
}

ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize) {
    return read_port_etc(port, code, buffer, bufferSize, 0, 0);
}

ssize_t port_buffer_size_etc(port_id id, uint32 flags, bigtime_t timeout) {
    using namespace wisp_kernel;
    std::shared_ptr<ReceivingPort> held;
    ReceivingPort* port = FindReadPort(id, &held);
    if (port == nullptr) return B_BAD_PORT_ID;
    Deadline deadline(flags, timeout);
    ReaderTurn turn(port, deadline);
    if (!turn.Taken()) return deadline.TimeoutStatus();

    if (port->ring.Valid()) {
        int32 code = 0;
        size_t size = 0;
        status_t status = WaitForRingMessage(port, deadline, flags, &code, &size);
        return status == B_OK ? static_cast<ssize_t>(size) : status;
    }
    int from = -1;
    ssize_t packetSize = 0;
    status_t status = WaitForMessage(port, deadline, flags, &from, &packetSize);
    if (status != B_OK) return status;
    // The next read_port_etc takes its message from this same connection.
    port->pending = from;
    return packetSize - static_cast<ssize_t>(kPortCodeSize);
}

ssize_t port_buffer_size(port_id port) { return port_buffer_size_etc(port, 0, 0); }

status_t get_port_info(port_id id, port_info* info) {
    using namespace wisp_kernel;
    if (info == nullptr) return B_BAD_VALUE;
    memset(info, 0, sizeof(*info));
    if (std::shared_ptr<ReceivingPort> port = FindPort(id)) {
        info->port = id;
        info->team = port->team;
        CopyOsName(info->name, port->name.c_str());
        info->capacity = port->capacity;
        info->total_count = port->totalCount.load(std::memory_order_relaxed);
        return B_OK;
    }
    // Another team's port: that its socket exists is all that is known here.
    sockaddr_un address;
    struct stat status;
    if (id <= 0 || PortSocketAddress(id, false, &address) != B_OK ||
        lstat(address.sun_path, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return B_BAD_PORT_ID;
    }
    info->port = id;
    info->team = -1;
    return B_OK;
}

status_t wisp_get_port_stats(port_id id, wisp_port_stats* stats) {
    if (stats == nullptr) return B_BAD_VALUE;
    std::shared_ptr<ReceivingPort> port = wisp_kernel::FindPort(id);
    if (!port) return B_BAD_PORT_ID;
    *stats = wisp_port_stats{};
    if (port->ring.Valid()) {
        stats->has_ring = true;
        stats->dropped = port->ring.Dropped();
        stats->abandoned = port->ring.Abandoned();
        stats->waits = port->ring.Waits();
        stats->lanes = static_cast<int32>(port->ring.LaneCount());
        stats->largest_message = port->ring.LargestMessage();
    }
    return B_OK;
}

status_t wisp_get_port_team_drops(port_id id, wisp_team_drops* out, int32 capacity, int32* count) {
    using namespace wisp_kernel;
    if (count == nullptr || capacity < 0 || (out == nullptr && capacity > 0)) return B_BAD_VALUE;
    std::shared_ptr<ReceivingPort> port = FindPort(id);
    if (!port) return B_BAD_PORT_ID;
    *count = 0;
    if (!port->ring.Valid()) return B_OK;
    // Entries of one team are added up (two of its threads may have taken one each).
    std::vector<wisp_team_drops> teams;
    auto add = [&teams](team_id team, int64 dropped) {
        for (wisp_team_drops& known : teams) {
            if (known.team == team) {
                known.dropped += dropped;
                return;
            }
        }
        teams.push_back({team, dropped});
    };
    const RingHeader* header = port->ring.Header();
    for (const RingTeamDrops& entry : header->teamDrops) {
        team_id team = entry.team.load(std::memory_order_relaxed);
        int64 dropped =
            static_cast<int64>(entry.dropped.load(std::memory_order_relaxed) & INT64_MAX);
        if (team != 0 && dropped != 0) add(team, dropped);
    }
    int64 overflow =
        static_cast<int64>(header->teamDropsOverflow.load(std::memory_order_relaxed) & INT64_MAX);
    if (overflow != 0) add(-1, overflow);
    *count = static_cast<int32>(teams.size());
    for (int32 i = 0; i < *count && i < capacity; i++) out[i] = teams[static_cast<size_t>(i)];
    return B_OK;
}

status_t wisp_get_port_ring_problem(port_id id, char* text, size_t textSize) {
    std::shared_ptr<ReceivingPort> port = wisp_kernel::FindPort(id);
    if (!port) return B_BAD_PORT_ID;
    if (port->ringProblem.empty()) return B_ENTRY_NOT_FOUND;
    if (text != nullptr && textSize > 0) {
        snprintf(text, textSize, "%s", port->ringProblem.c_str());
    }
    return B_OK;
}
