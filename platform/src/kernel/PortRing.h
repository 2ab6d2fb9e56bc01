// The shared-memory form of a port: a bounded ring of messages in a shared memory object of
// the user, written by any number of threads and processes without a lock and read by the
// team that created the port.
//
//   +0        RingHeader (one page): layout, ids, the reservation word, the reader's position
//             and its futex word, counters; the words that different sides write each sit on
//             a cache line of their own
//   +4096     control words, one 64-bit word per cell
//   +4096+8n  n cells of 64 bytes; a message takes k contiguous cells (the last one follows
//             the first again at the end of the ring):
//               +0 int32 code, +4 uint32 size, +8 the message's bytes
//
// Positions count cells from the ring's creation, modulo 2^42; cell index = position mod n.
// The lap of a position is position / n. A control word says, for its cell at one lap:
//   bits 63..24  lap
//   bits 23..22  state: 0 free, 1 reserved (its length known), 2 published
//   bits 21..0   length k of the message starting here, in cells (0 when free)
// An all-zero object is a fresh ring: every cell free at lap 0.
//
// Writing (any thread of any team): read the reservation word {start s, length k} of the last
// reservation; mark the cell at s reserved with its length if its writer has not published it
// yet (so that the reader can step over it should that writer die); check the room against the
// reader's position; compare-and-swap the reservation word to {s + k, own length}; copy code,
// size and bytes into the cells; publish by compare-and-swap of the first cell's word; wake the
// reader only when it has said that it sleeps. Nothing waits: a full ring drops the message.
//
// Reading (one thread at a time, of the creating team): the cell at the reader's position is
// published (copy it out, free its cells for the next lap, advance), reserved (wait; after
// kAbandonedAfter, free its cells unread and count it as abandoned), or free (nothing yet).
// Every word is changed by compare-and-swap against an expected lap, so a writer that was
// delayed by a whole lap fails rather than change a cell of a later lap; a late writer's
// copied bytes can spoil the cells of a later message, but never the control words.
#ifndef PLATFORM_KERNEL_PORT_RING_H
#define PLATFORM_KERNEL_PORT_RING_H

#include <OS.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>

namespace wisp_kernel {

constexpr uint32 kRingMagic = 0x474E5257;  // "WRNG" in memory order
constexpr uint32 kRingVersion = 1;
constexpr size_t kRingCellSize = 64;
constexpr size_t kRingHeaderSize = 4096;
// A ring holds at least this many bytes of messages, and at most the larger size.
constexpr size_t kRingMinimumBytes = size_t{16} << 20;
constexpr size_t kRingMaximumBytes = size_t{256} << 20;
// How long a reservation may stay unpublished before the reader takes its writer for dead.
constexpr bigtime_t kAbandonedAfter = 1000000;

struct RingHeader {
    // Written once by the creator, before the object is given its size.
    uint32 magic;
    uint32 version;
    uint32 cellSize;
    uint32 cellCount;  // a power of two
    int32 port;
    int32 team;                  // the reading team
    std::atomic<uint32> closed;  // set by delete_port: writers fail from then on
    uint32 unused0;
    char pad0[32];
    // The last reservation {start, length}: written by every writer.
    alignas(64) std::atomic<uint64> reserved;
    // The reader's position: everything before it is free for the next lap.
    alignas(64) std::atomic<uint64> released;
    // The reader's futex: 1 while it sleeps and wants to be woken.
    alignas(64) std::atomic<uint32> readerSleeping;
    // Messages writers found no room for, and reservations the reader stepped over.
    alignas(64) std::atomic<uint64> dropped;
    alignas(64) std::atomic<uint64> abandoned;
};
static_assert(sizeof(std::atomic<uint64>) == 8 && std::atomic<uint64>::is_always_lock_free);
static_assert(offsetof(RingHeader, closed) == 24);
static_assert(offsetof(RingHeader, reserved) == 64);
static_assert(offsetof(RingHeader, released) == 128);
static_assert(offsetof(RingHeader, readerSleeping) == 192);
static_assert(offsetof(RingHeader, dropped) == 256);
static_assert(offsetof(RingHeader, abandoned) == 320);
static_assert(sizeof(RingHeader) <= kRingHeaderSize);

// The number of cells of a ring for a port of the given capacity (in messages).
uint32 RingCellCount(int32 capacity);
// The size of the shared object of a ring of that many cells.
size_t RingObjectSize(uint32 cellCount);

// A ring mapped into this team. Cheap to copy: it only points into the mapping.
class Ring {
public:
    Ring() = default;
    // Takes a mapping of RingObjectSize(header->cellCount) bytes whose header has been checked.
    // A writer may give a word of its own in which the reader's position is remembered: the
    // shared one is written by the reader at every message, and reading it at every write
    // would move its cache line between them each time. The position only grows, so an old
    // value errs on the side of less room, and the shared word is read again only then.
    explicit Ring(void* mapping, std::atomic<uint64>* releasedSeen = nullptr);

    RingHeader* Header() const { return fHeader; }
    bool Valid() const { return fHeader != nullptr; }

    // Writer side. B_OK: published. B_WOULD_BLOCK: no room (the caller counts the message as
    // dropped when it gives up). B_BAD_VALUE:
    // larger than the ring. B_BAD_PORT_ID: the port is closed. B_TIMED_OUT: the reader took
    // this writer for dead before it published (the message is lost).
    status_t Write(int32 code, const void* buffer, size_t size);
    // Reserves room for a message and copies its first bytes, then stops without publishing:
    // what a writer leaves behind when it dies at that moment. For the tests of the reader.
    status_t ReserveOnly(int32 code, size_t size);

    // Reader side (one thread at a time).
    enum class Next { kMessage, kEmpty, kPending };
    // What is at the reader's position now; for a message, its code and size. The clock is
    // read only while a reservation waits to be published.
    Next Look(int32* code, size_t* size, bigtime_t (*clock)());
    // Copies out the message that Look found (at most bufferSize bytes), frees its cells and
    // moves on.
    void Take(void* buffer, size_t bufferSize);
    // Sleeps until a writer may have written, the port was closed or the time is up; a
    // deep sleep asks the writers to wake the reader. Returns false on EINTR.
    bool Sleep(bigtime_t microseconds, bool deep);
    // Wakes a reader that sleeps (delete_port).
    void WakeReader();
    // Nothing published, nothing reserved at the reader's position.
    bool Quiet() const;

private:
    status_t Reserve(size_t cells, uint64* start);
    bool HasRoom(uint64 next, size_t cells);
    void CopyIn(uint64 start, const void* bytes, size_t size, size_t offset);
    void CopyOut(uint64 start, void* bytes, size_t size, size_t offset) const;
    void Release(uint64 start, uint32 cells);
    std::atomic<uint64>& Word(uint64 position) const {
        return fWords[position & (fHeader->cellCount - 1)];
    }
    uint64 LapOf(uint64 position) const { return position >> fCellShift; }

    RingHeader* fHeader = nullptr;
    std::atomic<uint64>* fWords = nullptr;
    char* fCells = nullptr;
    uint32 fCellShift = 0;
    std::atomic<uint64>* fReleasedSeen = nullptr;
    // Reader state: the reservation found pending at the position, and since when.
    uint64 fPendingAt = UINT64_MAX;
    bigtime_t fPendingSince = 0;
    // Where the reader last found a free cell: looked at again before the reservation word
    // is read, which writers change at every message.
    uint64 fFreeAt = UINT64_MAX;
    uint32 fLookedCells = 0;  // the length of the message Look found
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_PORT_RING_H
