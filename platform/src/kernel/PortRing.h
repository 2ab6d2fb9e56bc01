// The shared-memory form of a port: a bounded ring of messages in a shared memory object of
// the user, written by any number of threads and processes without a lock and read by the
// team that created the port.
//
//   +0        RingHeader (one page): layout, ids, the reservation word, the reader's position
//             and its futex word, counters, the drops of each writing team; the words that
//             different sides write each sit on a cache line of their own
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
// Every process of the user can write into the object, so nothing in it is trusted at use
// time: each side reads the geometry (cell count, sizes) once when it maps the ring, checks it
// and keeps it in its own memory; indexes and masks come from that copy alone, and every
// length or distance read from the object is bounded by it before use. A header whose layout
// words change (or read as zero) means the ring is closed. The reader keeps its position in
// its own memory too and only publishes it to `released`.
//
// Writing (any thread of any team): read the reservation word {start s, length k} of the last
// reservation; mark the cell at s reserved with its length if its writer has not published it
// yet (so that the reader can step over it should that writer die); check the room against the
// reader's position; compare-and-swap the reservation word to {s + k, own length}; copy code,
// size and bytes into the cells; publish by compare-and-swap of the first cell's word; wake the
// reader only when it has said that it sleeps. Nothing waits and nothing is allocated: a full
// ring drops the message, and the writer counts the drop under its team in `teamDrops`.
//
// Reading (one thread at a time, of the creating team): the cell at the reader's position is
// published (copy it out, free its cells for the next lap, advance), reserved (wait; free its
// cells unread and count it as abandoned once the oldest reservation the reader knows to be
// older than it has waited kAbandonedAfter, so that any number of dead writers cost about one
// such wait in all), or free (nothing yet). Every word is changed by compare-and-swap against
// an expected lap, so a writer that was delayed by a whole lap fails rather than change a cell
// of a later lap; a late writer's copied bytes can spoil the cells of a later message, but
// never the control words. Whatever else is found (a word or reservation no writer of ours
// leaves) is stepped over and counted as abandoned; the reader never spins on it.
#ifndef PLATFORM_KERNEL_PORT_RING_H
#define PLATFORM_KERNEL_PORT_RING_H

#include <OS.h>
#include <WispPorts.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>

namespace wisp_kernel {

constexpr uint32 kRingMagic = 0x474E5257;  // "WRNG" in memory order
constexpr uint32 kRingVersion = 2;
constexpr size_t kRingCellSize = 64;
constexpr size_t kRingHeaderSize = 4096;
// A ring holds at least this many bytes of messages by default, and at most the larger size;
// a ring of a size asked for (wisp_create_port_sized) holds at least the smallest size.
constexpr size_t kRingSmallestBytes = size_t{64} << 10;
constexpr size_t kRingMinimumBytes = size_t{16} << 20;
constexpr size_t kRingMaximumBytes = size_t{256} << 20;
// How long a reservation may stay unpublished before the reader takes its writer for dead.
constexpr bigtime_t kAbandonedAfter = 1000000;
// Writing teams whose drops the header counts one by one; the drops of any further team are
// counted in teamDropsOverflow.
constexpr int kRingTeamDropEntries = 128;

struct RingTeamDrops {
    std::atomic<int32> team;  // 0: a free entry, taken by compare-and-swap
    uint32 unused;
    std::atomic<uint64> dropped;
};
static_assert(sizeof(RingTeamDrops) == 16);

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
    // Every message a writer of the team did not deliver (no room, too large, closed, taken for
    // dead), entered by the writers.
    alignas(64) RingTeamDrops teamDrops[kRingTeamDropEntries];
    std::atomic<uint64> teamDropsOverflow;
};
static_assert(sizeof(std::atomic<uint64>) == 8 && std::atomic<uint64>::is_always_lock_free);
static_assert(offsetof(RingHeader, closed) == 24);
static_assert(offsetof(RingHeader, reserved) == 64);
static_assert(offsetof(RingHeader, released) == 128);
static_assert(offsetof(RingHeader, readerSleeping) == 192);
static_assert(offsetof(RingHeader, dropped) == 256);
static_assert(offsetof(RingHeader, abandoned) == 320);
static_assert(offsetof(RingHeader, teamDrops) == 384);
static_assert(offsetof(RingHeader, teamDropsOverflow) == 384 + 16 * kRingTeamDropEntries);
static_assert(sizeof(RingHeader) <= kRingHeaderSize);

// The number of cells of a ring for a port of the given capacity (in messages), or, when
// ringBytes is not 0, of about that many bytes (a power of two within the bounds).
uint32 RingCellCount(int32 capacity, size_t ringBytes = 0);
// The size of the shared object of a ring of that many cells.
size_t RingObjectSize(uint32 cellCount);

// A ring mapped into this team, with its geometry in this object's own memory.
class Ring {
public:
    Ring() = default;
    // Checks the header of a mapping of `size` bytes (magic, version, layout, the port, a
    // cell count that fits the size) and keeps its geometry. False: not a ring of ours.
    bool Open(void* mapping, size_t size, port_id port);

    RingHeader* Header() const { return fHeader; }
    bool Valid() const { return fHeader != nullptr; }
    uint32 CellCount() const { return fCellCount; }

    // Writer side; allocates nothing, takes no lock. B_OK: published. B_WOULD_BLOCK: no room
    // (the caller counts the message as dropped when it gives up). B_BAD_VALUE: larger than
    // the ring. B_BAD_PORT_ID: the port is closed (or its header changed). B_TIMED_OUT: the
    // reader took this writer for dead before it published (the message is lost). The
    // message's bytes are the concatenation of the pieces, `size` bytes in all.
    // `releasedSeen`, when given, remembers the reader's position between writes: the shared
    // word is written by the reader at every message, and reading it at every write would move
    // its cache line between them each time. The position only grows, so an old value errs on
    // the side of less room, and the shared word is read again only then.
    status_t Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                   std::atomic<uint64>* releasedSeen = nullptr) const;
    // Reserves room for a message and copies its first bytes, then stops without publishing:
    // what a writer leaves behind when it dies at that moment. For the tests of the reader.
    status_t ReserveOnly(int32 code, size_t size) const;
    // Counts a message the team did not deliver. `cachedEntry` is the caller's memory of the
    // team's entry ((team << 32) | (index + 1), 0: none yet): found again only when the team
    // changed (after fork).
    void CountTeamDrop(team_id team, std::atomic<uint64>* cachedEntry) const;
    // Whether the header still says what it said when the ring was opened, and not closed.
    bool Intact() const;

    // Reader side (one thread at a time). The reader starts at the shared position once.
    enum class Next { kMessage, kEmpty, kPending };
    // What is at the reader's position now; for a message, its code and size. The clock is
    // read only while a reservation waits to be published.
    Next Look(int32* code, size_t* size, bigtime_t (*clock)());
    // Copies out the message that Look found (at most bufferSize bytes), frees its cells and
    // moves on.
    void Take(void* buffer, size_t bufferSize);
    // Sleeps until a writer may have written, `closed` was set (delete_port sets it, then wakes
    // the reader) or the time is up; a deep sleep asks the writers to wake the reader. Returns
    // false on EINTR. The shared closed word is not looked at: anything can write it.
    bool Sleep(bigtime_t microseconds, bool deep, const std::atomic<bool>& closed);
    // The reservations the reader stepped over, counted in its own memory.
    int64 Abandoned() const { return fAbandoned; }
    int64 Waits() const { return fWaits; }
    // Wakes a reader that sleeps (delete_port).
    void WakeReader();
    // Nothing published, nothing reserved at the reader's position.
    bool Quiet() const;

private:
    status_t Reserve(size_t cells, uint64* start, std::atomic<uint64>* releasedSeen) const;
    bool HasRoom(uint64 next, size_t cells, std::atomic<uint64>* releasedSeen) const;
    status_t Publish(uint64 start, size_t cells) const;
    void CopyIn(uint64 start, const void* bytes, size_t size, size_t offset) const;
    void CopyOut(uint64 start, void* bytes, size_t size, size_t offset) const;
    void Release(uint64 start, uint64 cells);
    void CountAbandoned();
    std::atomic<uint64>& Word(uint64 position) const { return fWords[position & fIndexMask]; }
    uint64 LapOf(uint64 position) const { return position >> fCellShift; }
    // Whether position p lies in [from, to) of the ring's positions.
    bool Between(uint64 from, uint64 p, uint64 to) const;

    RingHeader* fHeader = nullptr;
    std::atomic<uint64>* fWords = nullptr;
    char* fCells = nullptr;
    // The geometry, as checked when the ring was opened.
    uint32 fCellCount = 0;
    uint64 fIndexMask = 0;
    uint32 fCellShift = 0;
    size_t fRingBytes = 0;
    // Reader state: its position, and where it last found a free cell (looked at again before
    // the reservation word is read, which writers change at every message).
    uint64 fPosition = 0;
    uint64 fFreeAt = UINT64_MAX;
    uint32 fLookedCells = 0;  // the length of the message Look found
    int64 fAbandoned = 0;
    int64 fWaits = 0;
    // Pending reservations age together: the reservation word's end as first seen while a
    // reservation waited, and when. Everything before that end was reserved by then.
    uint64 fAgingEnd = UINT64_MAX;
    bigtime_t fAgingSince = 0;
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_PORT_RING_H
