// write_port_etc: into the port's ring when it has one this team may use, else through its
// socket. Each port id is looked up once per team and remembered in a small table; the trace
// path then costs a scan of that table and the ring's atomic operations.
#include <OS.h>
#include <WispPorts.h>
#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <mutex>

#include "kernel/Deadline.h"
#include "kernel/PortRing.h"
#include "kernel/PortRingObject.h"
#include "kernel/PortSocket.h"
#include "kernel/RuntimeDirectory.h"

namespace wisp_kernel {

namespace {
constexpr int kSlotCount = 16;
// While a ring stays full, whether its reader still lives is looked at this often.
constexpr bigtime_t kReaderCheckInterval = 200000;
// A writer that may wait for room looks again this often.
constexpr bigtime_t kRoomPollInterval = 100;

enum class Way : int32 { kRing, kSocket, kGone };

struct Slot {
    std::atomic<port_id> port{0};  // 0: free
    std::atomic<Way> way{Way::kSocket};
    std::atomic<void*> mapping{nullptr};
    size_t size = 0;  // of the mapping; changed under gClaimLock only
    std::atomic<bigtime_t> nextReaderCheck{0};
    std::atomic<uint64> releasedSeen{0};  // the reader's position as this team last read it
};

Slot gSlots[kSlotCount];
std::mutex gClaimLock;

// Held across fork() so that the child never inherits the lock held by a thread it lacks.
[[maybe_unused]] const int kForkHandler = pthread_atfork(
    [] { gClaimLock.lock(); }, [] { gClaimLock.unlock(); }, [] { gClaimLock.unlock(); });

Slot* FindSlot(port_id port) {
    for (Slot& slot : gSlots) {
        if (slot.port.load(std::memory_order_acquire) == port) return &slot;
    }
    return nullptr;
}

// Gives up a slot's mapping. Threads may still be writing through the old address: it is
// covered with private zero pages rather than unmapped, so they write into memory of their
// own (their messages are lost, as the port is gone) and the range is never reused. The
// object's pages are released. Under gClaimLock.
void Retire(Slot* slot) {
    void* mapping = slot->mapping.exchange(nullptr, std::memory_order_acq_rel);
    if (mapping != nullptr) {
        void* replaced = mmap(mapping, slot->size, PROT_READ | PROT_WRITE,
                              MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (replaced == MAP_FAILED) munmap(mapping, slot->size);
    }
    slot->size = 0;
}

// The slot of the port, made when it has none: the ring is opened then, or the socket chosen.
// A free slot first, then one without a ring, then any. NULL, with the status, while the
// namespace's runtime directory is not the user's own: nothing of it is used then, the rings
// no more than the sockets.
Slot* ClaimSlot(port_id port, status_t* status) {
    std::string directory;
    *status = CheckRuntimeDirectory(false, &directory);
    if (*status == B_ENTRY_NOT_FOUND) *status = B_BAD_PORT_ID;  // no directory, no ports
    if (*status != B_OK) return nullptr;
    std::lock_guard<std::mutex> hold(gClaimLock);
    if (Slot* slot = FindSlot(port)) return slot;
    Slot* chosen = nullptr;
    for (Slot& slot : gSlots) {
        if (slot.port.load(std::memory_order_relaxed) == 0) {
            chosen = &slot;
            break;
        }
    }
    static int nextEviction = 0;
    for (int i = 0; chosen == nullptr && i < 2 * kSlotCount; i++) {
        Slot& slot = gSlots[(nextEviction + i) % kSlotCount];
        if (i >= kSlotCount || slot.way.load(std::memory_order_relaxed) != Way::kRing) {
            chosen = &slot;
            nextEviction = (nextEviction + i + 1) % kSlotCount;
        }
    }
    chosen->port.store(0, std::memory_order_release);
    Retire(chosen);
    void* mapping = nullptr;
    size_t size = 0;
    // No ring (a reader without one), or an object that is not a ring of ours: the socket.
    if (OpenRingObject(port, &mapping, &size) == B_OK) {
        chosen->size = size;
        chosen->mapping.store(mapping, std::memory_order_release);
        chosen->way.store(Way::kRing, std::memory_order_relaxed);
    } else {
        chosen->way.store(Way::kSocket, std::memory_order_relaxed);
    }
    chosen->nextReaderCheck.store(0, std::memory_order_relaxed);
    chosen->releasedSeen.store(0, std::memory_order_relaxed);
    chosen->port.store(port, std::memory_order_release);
    return chosen;
}

// The port is closed or its reader is dead: later writes fail at once.
void MarkGone(Slot* slot, port_id port, bool removeObject) {
    std::lock_guard<std::mutex> hold(gClaimLock);
    if (slot->port.load(std::memory_order_relaxed) != port) return;
    slot->way.store(Way::kGone, std::memory_order_relaxed);
    Retire(slot);
    // A reader that crashed cannot remove its ring: the first writer to notice does.
    if (removeObject) RemoveRingObject(port);
}

// A full ring whose reader has gone without closing it (a crash) stays full for ever: checked
// now and then, only when full.
bool ReaderIsGone(Slot* slot, port_id port) {
    bigtime_t now = system_time();
    bigtime_t next = slot->nextReaderCheck.load(std::memory_order_relaxed);
    if (now < next || !slot->nextReaderCheck.compare_exchange_strong(
                          next, now + kReaderCheckInterval, std::memory_order_relaxed)) {
        return false;
    }
    return !PortReaderListens(port);
}

// The result that is no status: the slot went to another port between lookup and write.
constexpr status_t kSlotMoved = 1;

status_t WriteToRing(Slot* slot, port_id port, int32 code, const void* buffer, size_t size,
                     const Deadline& deadline) {
    // A mapping's address is never used for another ring, and a retired one reads zeros: the
    // header's port tells whether this is still the port's ring.
    void* mapping = slot->mapping.load(std::memory_order_acquire);
    if (mapping == nullptr || static_cast<RingHeader*>(mapping)->port != port) return kSlotMoved;
    Ring ring(mapping, &slot->releasedSeen);
    for (;;) {
        status_t status = ring.Write(code, buffer, size);
        if (status == B_BAD_PORT_ID) MarkGone(slot, port, false);
        if (status != B_WOULD_BLOCK) return status;
        if (ReaderIsGone(slot, port)) {
            MarkGone(slot, port, true);
            return B_BAD_PORT_ID;
        }
        // Waiting for room is only worth it when the time left is more than a short sleep.
        timespec left;
        const timespec* remaining = deadline.Remaining(&left);
        if (remaining != nullptr &&
            (remaining->tv_sec == 0 && remaining->tv_nsec < kRoomPollInterval * 1000)) {
            ring.Header()->dropped.fetch_add(1, std::memory_order_relaxed);
            return deadline.TimeoutStatus();
        }
        snooze(kRoomPollInterval);
    }
}
}  // namespace

}  // namespace wisp_kernel

status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
                        uint32 flags, bigtime_t timeout) {
    using namespace wisp_kernel;
    if (port <= 0) return B_BAD_PORT_ID;
    if (buffer == nullptr && bufferSize > 0) return B_BAD_VALUE;
    Deadline deadline(flags, timeout);
    for (int round = 0; round < 3; round++) {
        Slot* slot = FindSlot(port);
        status_t status = B_OK;
        if (slot == nullptr && (slot = ClaimSlot(port, &status)) == nullptr) return status;
        switch (slot->way.load(std::memory_order_relaxed)) {
            case Way::kRing: {
                status = WriteToRing(slot, port, code, buffer, bufferSize, deadline);
                if (status == kSlotMoved) continue;
                return status;
            }
            case Way::kGone:
                return B_BAD_PORT_ID;
            case Way::kSocket:
                return WriteToPortSocket(port, code, buffer, bufferSize, flags, deadline);
        }
    }
    return B_BAD_PORT_ID;  // the team writes to more ports at once than it keeps slots for
}

status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize) {
    return write_port_etc(port, code, buffer, bufferSize, 0, 0);
}

status_t wisp_reserve_port_message(port_id port, int32 code, size_t size) {
    using namespace wisp_kernel;
    if (port <= 0) return B_BAD_PORT_ID;
    Slot* slot = FindSlot(port);
    status_t status = B_OK;
    if (slot == nullptr && (slot = ClaimSlot(port, &status)) == nullptr) return status;
    void* mapping = slot->mapping.load(std::memory_order_acquire);
    if (slot->way.load(std::memory_order_relaxed) != Way::kRing || mapping == nullptr ||
        static_cast<RingHeader*>(mapping)->port != port) {
        return B_BAD_PORT_ID;
    }
    return Ring(mapping).ReserveOnly(code, size);
}
