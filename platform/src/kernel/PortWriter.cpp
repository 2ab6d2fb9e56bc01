// write_port_etc: into the port's ring when it has one this team may use, else through its
// socket. Each port id is looked up once per team and remembered in a small table; the trace
// path then costs a scan of that table and the ring's atomic operations: no lock, no
// allocation, no system call (but in a thread's first ring write, which looks for an entry of
// its own among the threads inside), so that a write from a signal handler is safe once its
// port is known to the team.
#include <OS.h>
#include <WispPorts.h>
#include <limits.h>
#include <pthread.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

#include "kernel/Deadline.h"
#include "kernel/OwnedMutex.h"
#include "kernel/PortRing.h"
#include "kernel/PortRingObject.h"
#include "kernel/PortSocket.h"
#include "kernel/RingInside.h"
#include "kernel/RuntimeDirectory.h"
#include "kernel/SharedObjects.h"
#include "kernel/ThreadCache.h"

namespace wisp_kernel {

namespace {
constexpr int kSlotCount = 16;
// While a ring stays full, whether its reader still lives is looked at this often.
constexpr bigtime_t kReaderCheckInterval = 200000;
// A writer that may wait for room looks again this often.
constexpr bigtime_t kRoomPollInterval = 100;
// Rings given up while a writer may still be inside them, kept mapped until it has left.
constexpr int kRetiredCount = 16;

enum class Way : int32 { kRing, kSocket, kGone };

// A ring as this team maps it, with everything a writer needs in the team's own memory. Lives
// in pages of its own (mmap, not the heap), so that giving it up is a system call that is safe
// anywhere.
struct MappedRing {
    port_id port;
    size_t size;  // of the mapping
    Ring ring;
    RingLaneMemo laneMemos[kRingMaxLanes];  // the reader's positions as this team last read them
    char objectPath[PATH_MAX];              // the file of the ring's object
};

struct Slot {
    std::atomic<port_id> port{0};  // 0: free
    std::atomic<Way> way{Way::kSocket};
    std::atomic<MappedRing*> ring{nullptr};
    std::atomic<bigtime_t> nextReaderCheck{0};
};

Slot gSlots[kSlotCount];
// Taken to claim a slot, and to give rings up; never by a writer of a known port. A signal
// handler that interrupts its holder does not wait for it (OwnedMutex).
OwnedMutex gClaimLock;
MappedRing* gRetired[kRetiredCount];  // under gClaimLock
int gRetiredCount = 0;

// Held across fork() so that the child never inherits the lock held by a thread it lacks.
[[maybe_unused]] const int kForkHandler =
    pthread_atfork([] { gClaimLock.BeforeFork(); }, [] { gClaimLock.AfterForkInParent(); },
                   [] {
                       gClaimLock.AfterForkInChild();
                       ResetRingInsideInChild();
                   });

Slot* FindSlot(port_id port) {
    for (Slot& slot : gSlots) {
        if (slot.port.load(std::memory_order_acquire) == port) return &slot;
    }
    return nullptr;
}

void Unmap(MappedRing* mapped) {
    munmap(mapped->ring.Header(), mapped->size);
    munmap(mapped, sizeof(MappedRing));
}

// Unmaps the retired rings once no writer can be inside them. Under gClaimLock.
void Reclaim() {
    if (gRetiredCount == 0 || !NoWriterInside()) return;
    for (int i = 0; i < gRetiredCount; i++) Unmap(gRetired[i]);
    gRetiredCount = 0;
}

// Gives up a slot's ring: unreachable at once, unmapped when no writer can be inside it. Should
// writers stay inside for ever (a thread stopped in the middle of a write), the oldest retired
// ring is covered with private zero pages instead: those writers then write into memory of
// their own, and the range is never reused. Under gClaimLock.
void Retire(Slot* slot) {
    MappedRing* mapped = slot->ring.exchange(nullptr, std::memory_order_seq_cst);
    if (mapped == nullptr) return;
    if (gRetiredCount == kRetiredCount) {
        MappedRing* oldest = gRetired[0];
        void* replaced = mmap(oldest->ring.Header(), oldest->size, PROT_READ | PROT_WRITE,
                              MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        (void)replaced;  // the small record itself stays mapped: a writer may read it
        memmove(gRetired, gRetired + 1, sizeof(gRetired[0]) * (kRetiredCount - 1));
        gRetiredCount--;
    }
    gRetired[gRetiredCount++] = mapped;
    Reclaim();
}

MappedRing* MapRing(port_id port) {
    Ring ring;
    size_t size = 0;
    // No ring (a reader without one), or an object that is not a ring of ours: the socket.
    if (OpenRingObject(port, &ring, &size) != B_OK) return nullptr;
    void* memory = mmap(nullptr, sizeof(MappedRing), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        munmap(ring.Header(), size);
        return nullptr;
    }
    MappedRing* mapped = static_cast<MappedRing*>(memory);
    mapped->port = port;
    mapped->size = size;
    mapped->ring = ring;
    std::string path = SharedObjectPath(RingObjectName(port));
    strncpy(mapped->objectPath, path.c_str(), sizeof(mapped->objectPath) - 1);
    return mapped;
}

// A ring slot whose reader no longer listens (a viewer that was killed): given up, so that
// any number of viewer restarts keeps at most a few rings mapped. Under gClaimLock.
void RetireRingsOfGoneReaders() {
    for (Slot& slot : gSlots) {
        port_id port = slot.port.load(std::memory_order_relaxed);
        Way way = slot.way.load(std::memory_order_relaxed);
        if (port == 0 || way == Way::kSocket) continue;
        if (way == Way::kRing && PortReaderListens(port)) continue;
        slot.way.store(Way::kGone, std::memory_order_relaxed);
        Retire(&slot);
    }
}

// The slot of the port, made when it has none: the ring is opened then, or the socket chosen.
// A free slot first, then one without a ring, then any. NULL, with the status, while the
// namespace's runtime directory is not the user's own: nothing of it is used then, the rings
// no more than the sockets. Takes a lock and allocates: the first write of a team to a port
// is the one that is not safe in a signal handler.
Slot* ClaimSlot(port_id port, status_t* status) {
    std::string directory;
    *status = CheckRuntimeDirectory(false, &directory);
    if (*status == B_ENTRY_NOT_FOUND) *status = B_BAD_PORT_ID;  // no directory, no ports
    if (*status != B_OK) return nullptr;
    OwnedHold hold(gClaimLock);
    if (!hold.Held()) {
        *status = B_WOULD_BLOCK;  // a signal handler interrupted this thread's own claim
        return nullptr;
    }
    if (Slot* slot = FindSlot(port)) return slot;
    RetireRingsOfGoneReaders();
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
    MappedRing* mapped = MapRing(port);
    chosen->ring.store(mapped, std::memory_order_release);
    chosen->way.store(mapped != nullptr ? Way::kRing : Way::kSocket, std::memory_order_relaxed);
    chosen->nextReaderCheck.store(0, std::memory_order_relaxed);
    chosen->port.store(port, std::memory_order_release);
    return chosen;
}

// The port is closed or its reader is dead: later writes fail at once. Called while still
// inside the write, as it reads the record. The object of a crashed reader, who cannot remove
// it, is removed by the first writer to notice. True when this call marked it.
bool MarkGone(Slot* slot, MappedRing* mapped, bool removeObject) {
    Way expected = Way::kRing;
    if (!slot->way.compare_exchange_strong(expected, Way::kGone, std::memory_order_relaxed)) {
        return false;
    }
    if (removeObject) unlink(mapped->objectPath);
    return true;
}

// Gives up the ring of a slot marked gone, after leaving the write: here when the lock is
// free, else at the next claim. `mapped` is only compared, never read: it may be unmapped.
void RetireGone(Slot* slot, MappedRing* mapped) {
    OwnedHold hold(gClaimLock, true);
    if (hold.Held() && slot->way.load(std::memory_order_relaxed) == Way::kGone &&
        slot->ring.load(std::memory_order_relaxed) == mapped) {
        Retire(slot);
    }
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

status_t WriteThroughRing(Slot* slot, MappedRing* mapped, int32 code, const wisp_port_piece* pieces,
                          int32 count, size_t size, uint64 stamp, const Deadline& deadline,
                          bool* stillInside) {
    const Ring& ring = mapped->ring;
    for (;;) {
        status_t status = ring.Write(code, pieces, count, size, mapped->laneMemos, stamp);
        if (status == B_OK) return B_OK;
        if (status != B_WOULD_BLOCK) {
            if (status != B_BAD_PORT_ID) ring.CountTeamDrop(CurrentTeam(), mapped->laneMemos);
            return status;
        }
        // Waiting for room is only worth it when the time left is more than a short sleep.
        timespec left;
        const timespec* remaining = deadline.Remaining(&left);
        if (remaining != nullptr &&
            (remaining->tv_sec == 0 && remaining->tv_nsec < kRoomPollInterval * 1000)) {
            ring.CountDropped();
            ring.CountTeamDrop(CurrentTeam(), mapped->laneMemos);
            return deadline.TimeoutStatus();
        }
        if (ReaderIsGone(slot, mapped->port)) {
            *stillInside = false;
            return B_BAD_PORT_ID;
        }
        snooze(kRoomPollInterval);
        stamp = 0;  // written later than the caller read it
    }
}

status_t WriteToRing(Slot* slot, port_id port, int32 code, const wisp_port_piece* pieces,
                     int32 count, size_t size, uint64 stamp, const Deadline& deadline) {
    // Counted inside before the ring is loaded: a ring given up meanwhile stays mapped until
    // this thread has left it.
    InsideMark mark = EnterRingWrite();
    MappedRing* mapped = slot->ring.load(std::memory_order_seq_cst);
    status_t status = kSlotMoved;
    bool readerAlive = true;
    bool marked = false;
    if (mapped != nullptr && mapped->port == port) {
        status = WriteThroughRing(slot, mapped, code, pieces, count, size, stamp, deadline,
                                  &readerAlive);
        if (status == B_BAD_PORT_ID) marked = MarkGone(slot, mapped, !readerAlive);
    }
    LeaveRingWrite(mark);
    // Given up only after leaving it, so that Retire can unmap it at once.
    if (marked) RetireGone(slot, mapped);
    return status;
}

status_t WritePieces(port_id port, int32 code, const wisp_port_piece* pieces, int32 count,
                     size_t size, uint32 flags, bigtime_t timeout, uint64 stamp) {
    Deadline deadline(flags, timeout);
    for (int round = 0; round < 3; round++) {
        Slot* slot = FindSlot(port);
        status_t status = B_OK;
        if (slot == nullptr && (slot = ClaimSlot(port, &status)) == nullptr) return status;
        switch (slot->way.load(std::memory_order_relaxed)) {
            case Way::kRing: {
                status = WriteToRing(slot, port, code, pieces, count, size, stamp, deadline);
                if (status == kSlotMoved) continue;
                return status;
            }
            case Way::kGone:
                return B_BAD_PORT_ID;
            case Way::kSocket:
                return WritePiecesToPortSocket(port, code, pieces, count, flags, deadline);
        }
    }
    return B_BAD_PORT_ID;  // the team writes to more ports at once than it keeps slots for
}
}  // namespace

}  // namespace wisp_kernel

status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
                        uint32 flags, bigtime_t timeout) {
    if (port <= 0) return B_BAD_PORT_ID;
    if (buffer == nullptr && bufferSize > 0) return B_BAD_VALUE;
    wisp_port_piece piece = {buffer, bufferSize};
    return wisp_kernel::WritePieces(port, code, &piece, bufferSize > 0 ? 1 : 0, bufferSize, flags,
                                    timeout, 0);
}

status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize) {
    return write_port_etc(port, code, buffer, bufferSize, 0, 0);
}

status_t wisp_write_port_pieces_stamped(port_id port, int32 code, const wisp_port_piece* pieces,
                                        int32 count, uint32 flags, bigtime_t timeout,
                                        uint64 stamp) {
    if (port <= 0) return B_BAD_PORT_ID;
    if (count < 0 || count > WISP_PORT_MAX_PIECES || (pieces == nullptr && count > 0)) {
        return B_BAD_VALUE;
    }
    size_t size = 0;
    for (int32 i = 0; i < count; i++) {
        if (pieces[i].data == nullptr && pieces[i].size > 0) return B_BAD_VALUE;
        if (__builtin_add_overflow(size, pieces[i].size, &size)) return B_BAD_VALUE;
    }
    return wisp_kernel::WritePieces(port, code, pieces, count, size, flags, timeout, stamp);
}

status_t wisp_write_port_pieces(port_id port, int32 code, const wisp_port_piece* pieces,
                                int32 count, uint32 flags, bigtime_t timeout) {
    return wisp_write_port_pieces_stamped(port, code, pieces, count, flags, timeout, 0);
}

status_t wisp_reserve_port_message(port_id port, int32 code, size_t size) {
    using namespace wisp_kernel;
    if (port <= 0) return B_BAD_PORT_ID;
    Slot* slot = FindSlot(port);
    status_t status = B_OK;
    if (slot == nullptr && (slot = ClaimSlot(port, &status)) == nullptr) return status;
    MappedRing* mapped = slot->ring.load(std::memory_order_acquire);
    if (slot->way.load(std::memory_order_relaxed) != Way::kRing || mapped == nullptr ||
        mapped->port != port) {
        return B_BAD_PORT_ID;
    }
    return mapped->ring.ReserveOnly(code, size);
}
