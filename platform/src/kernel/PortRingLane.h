// One lane of a port's ring: a sub-ring of cells with its own reservation word and reader's
// position, written by the threads that keep to it and read by the ring's reader (the layout
// and the protocol are described in PortRing.h).
#ifndef PLATFORM_KERNEL_PORT_RING_LANE_H
#define PLATFORM_KERNEL_PORT_RING_LANE_H

#include <OS.h>
#include <WispPorts.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "kernel/RingOrderNotes.h"
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#else
#include <time.h>
#endif

namespace wisp_kernel {

constexpr size_t kRingCellSize = 64;
constexpr size_t kRingHeaderSize = 4096;
// How long a reservation may stay unpublished before the reader takes its writer for dead.
constexpr bigtime_t kAbandonedAfter = 1000000;

// A lane's words in the ring's header, each on a cache line of its own.
struct RingLaneHeader {
    // The last reservation {start, length}, and the messages they found no room for: written
    // by the writers of the lane.
    alignas(64) std::atomic<uint64> reserved;
    std::atomic<uint64> dropped;
    // The reader's position: everything before it is free for the next lap.
    alignas(64) std::atomic<uint64> released;
};

enum class RingNext { kMessage, kEmpty, kPending };

// When a message was written: the order in which the reader takes the heads of the lanes, the
// oldest first, so that the messages of different lanes come out about as they were written.
// Only an order: a stamp is never trusted for more. The time-stamp counter where there is one
// (one instruction, the same on every core of machines with an invariant counter), else the
// monotonic clock. Both are safe in a signal handler.
inline uint64 RingStamp() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64>(now.tv_sec) * 1000000000 + static_cast<uint64>(now.tv_nsec);
#endif
}

// What the reader counts over all lanes, in its own memory; `abandoned` is also shown in the
// header, where nothing reads it back.
struct RingReaderTally {
    int64 abandoned = 0;
    int64 waits = 0;
    // The end of the current wait: reservations found waiting before then join it.
    bigtime_t waitEnds = 0;
    std::atomic<uint64>* shownAbandoned = nullptr;

    void CountAbandoned() {
        abandoned++;
        shownAbandoned->store(static_cast<uint64>(abandoned), std::memory_order_relaxed);
    }
};

class RingLane {
public:
    RingLane() = default;
    // The lane's geometry, checked by the ring: a power of two of cells; the port and the
    // lane's index name it for the sanitizer's notes.
    void Init(RingLaneHeader* header, std::atomic<uint64>* words, char* cells, uint32 cellCount,
              port_id port, uint32 index);

    size_t LargestMessage() const;

    // Writer side (see Ring::Write). `wake` is the reader's futex word. `releasedSeen`, when
    // given, remembers the reader's position between writes: the shared word is written by the
    // reader as it frees cells, and reading it at every write would move its cache line between
    // them each time. The position only grows, so an old value errs on the side of less room,
    // and the shared word is read again only then. `stamp`: the message's RingStamp, 0 to
    // read it now.
    status_t Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                   std::atomic<uint32>* wake, std::atomic<uint64>* releasedSeen,
                   uint64 stamp = 0) const;
    status_t ReserveOnly(int32 code, size_t size) const;

    // Reader side (one thread at a time).
    void StartReading();
    // What is at the reader's position; for a message, Ready() until it is taken, and its
    // stamp, code and size.
    RingNext Look(bigtime_t (*clock)(), RingReaderTally* tally);
    bool Ready() const { return fLookedCells != 0; }
    uint64 LookedStamp() const { return fLookedStamp; }
    int32 LookedCode() const { return fLookedCode; }
    size_t LookedSize() const { return fLookedSize; }
    // Copies out the first `size` bytes of the message that Look found, then frees its cells.
    void TakeBytes(void* buffer, size_t size);
    // The same for the first `size` bytes of its record: its code and size (as Look found
    // them), then its bytes.
    void TakeRecord(void* buffer, size_t size);
    // Tells the writers how far the reader has freed the lane; Take leaves it to the caller, so
    // that a run of messages costs one store to the shared line.
    void ShareReleased();
    bool Quiet() const;

private:
    status_t Reserve(size_t cells, uint64* start, std::atomic<uint64>* releasedSeen) const;
    bool HasRoom(uint64 next, size_t cells, std::atomic<uint64>* releasedSeen) const;
    status_t Publish(uint64 start, size_t cells, std::atomic<uint32>* wake) const;
    void PrepareNext(uint64 next, size_t cells) const;
    void CopyIn(uint64 start, const void* bytes, size_t size, size_t offset) const;
    void CopyOut(uint64 start, void* bytes, size_t size, size_t offset) const;
    void Release(uint64 start, uint64 cells);
    void PrefetchNext() const;
    std::atomic<uint64>& Word(uint64 position) const { return fWords[position & fIndexMask]; }
    uint64 LapOf(uint64 position) const { return position >> fCellShift; }
    uint64 NextLapOf(uint64 position) const;
    // Whether position p lies in [from, to) of the lane's positions.
    bool Between(uint64 from, uint64 p, uint64 to) const;

    RingLaneHeader* fHeader = nullptr;
    RingOrderNotes fNotes;
    std::atomic<uint64>* fWords = nullptr;
    char* fCells = nullptr;
    uint32 fCellCount = 0;
    uint64 fIndexMask = 0;
    uint32 fCellShift = 0;
    size_t fBytes = 0;
    // Reader state: its position, the position last shared with the writers, and where it
    // last found a free cell (looked at again before the reservation word is read, which
    // writers change at every message).
    uint64 fPosition = 0;
    uint64 fShared = 0;
    uint64 fFreeAt = UINT64_MAX;
    // The message Look found: its length (0: none), stamp, code and size.
    uint32 fLookedCells = 0;
    uint64 fLookedStamp = 0;
    int32 fLookedCode = 0;
    size_t fLookedSize = 0;
    // Pending reservations age together: the reservation word's end as first seen while a
    // reservation waited, and when. Everything before that end was reserved by then.
    uint64 fAgingEnd = UINT64_MAX;
    bigtime_t fAgingSince = 0;
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_PORT_RING_LANE_H
