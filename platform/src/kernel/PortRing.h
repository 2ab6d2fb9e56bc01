// The shared-memory form of a port: a bounded ring of messages in a shared memory object of
// the user, written by any number of threads and processes without a lock and read by the
// team that created the port.
//
// The ring is split into lanes, sub-rings of equal size, each with its own reservation word and
// reader's position on cache lines of their own. A writing thread keeps to one lane (chosen
// once per thread, round-robin over the threads of its team, kept in initial-exec TLS), so
// that threads on different cores share no cache line per message, and the messages of one
// thread stay in their order. Each message carries a stamp of when it was written (RingStamp),
// and the reader takes the oldest of the lanes' first messages: the messages of all lanes come
// out about in the order they were written, and no lane starves (a stamp from the future counts
// as the reader's now). A message must fit in one lane: a larger one is
// refused (B_BAD_VALUE) and counted as not delivered, as one larger than the ring was before
// lanes. Small rings have one lane (see RingLaneCount).
//
//   +0        RingHeader (one page): layout, ids, the reader's futex word, counters, the drops
//             of each writing team (an entry per team and lane), then one RingLaneHeader per
//             lane (its reservation word and its writers' drop count on one line, its reader's
//             position on another); the words that different sides write each sit on a cache
//             line of their own
//   +4096     control words, one 64-bit word per cell, lane after lane
//   +4096+8n  n cells of 64 bytes, lane after lane; a message takes k contiguous cells of its
//             lane (the last one follows the lane's first again at the lane's end):
//               +0 uint64 stamp, +8 int32 code, +12 uint32 size, +16 the message's bytes
//
// Within a lane of m cells, positions count cells from the ring's creation, modulo 2^42; cell
// index = position mod m. The lap of a position is position / m. A control word says, for its
// cell at one lap:
//   bits 63..24  lap
//   bits 23..22  state: 0 free, 1 reserved (its length known), 2 published
//   bits 21..0   length k of the message starting here, in cells (0 when free)
// An all-zero object is a fresh ring: every cell free at lap 0.
//
// Every process of the user can write into the object, so nothing in it is trusted at use
// time: each side reads the geometry (cell count, lane count, sizes) once when it maps the
// ring, checks it and keeps it in its own memory; indexes and masks come from that copy alone,
// and every length or distance read from the object is bounded by it before use. A header
// whose layout words change (or read as zero) means the ring is closed. The reader keeps its
// positions in its own memory too and only publishes them to each lane's `released`.
//
// Writing into a lane (any thread of any team): read the lane's reservation word {start s,
// length k} of its last reservation; mark the cell at s reserved with its length if its writer
// has not published it yet (so that the reader can step over it should that writer die); check
// the room against the reader's position; compare-and-swap the reservation word to {s + k, own
// length}; copy code, size and bytes into the cells; publish by compare-and-swap of the first
// cell's word; wake the reader only when it has said that it sleeps. Nothing waits and nothing
// is allocated: a full lane drops the message (the writer does not move to another lane, which
// would reorder its messages), and the writer counts the drop under its team in `teamDrops`.
//
// Reading a lane (one thread at a time, of the creating team): the cell at the reader's
// position is published (copy it out, free its cells for the next lap, advance), reserved
// (wait, meanwhile reading the other lanes; free its cells unread and count it as abandoned
// once the oldest reservation the reader knows to be older than it has waited
// kAbandonedAfter, so that any number of dead writers cost about one such wait in all), or
// free (nothing yet). Every word is changed by compare-and-swap against an expected lap, so a
// writer that was delayed by a whole lap fails rather than change a cell of a later lap; a
// late writer's copied bytes can spoil the cells of a later message, but never the control
// words. Whatever else is found (a word or reservation no writer of ours leaves) is stepped
// over and counted as abandoned; the reader never spins on it.
#ifndef PLATFORM_KERNEL_PORT_RING_H
#define PLATFORM_KERNEL_PORT_RING_H

#include <OS.h>
#include <WispPorts.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "kernel/PortRingLane.h"

namespace wisp_kernel {

constexpr uint32 kRingMagic = 0x474E5257;  // "WRNG" in memory order
constexpr uint32 kRingVersion = 3;         // 3: lanes
// A ring holds at least this many bytes of messages by default, and at most the larger size;
// a ring of a size asked for (wisp_create_port_sized) holds at least the smallest size.
constexpr size_t kRingSmallestBytes = size_t{64} << 10;
constexpr size_t kRingMinimumBytes = size_t{16} << 20;
constexpr size_t kRingMaximumBytes = size_t{256} << 20;
// Lanes: about one per core, at most this many, none smaller than the smallest lane (so a
// 16 MiB ring on a machine of 8 cores or more has 8 lanes of 2 MiB, and rings under 2 MiB one).
constexpr uint32 kRingMaxLanes = 8;
constexpr size_t kRingSmallestLaneBytes = size_t{1} << 20;
// Writing teams whose drops the header counts one by one, an entry per team and lane; the drops
// of any further team are counted in teamDropsOverflow.
constexpr int kRingTeamDropEntries = 128;

struct RingTeamDrops {
    std::atomic<int32> team;   // 0: a free entry, taken by compare-and-swap
    std::atomic<uint32> lane;  // the lane of the team's writers that count here, plus 1
    std::atomic<uint64> dropped;
};
static_assert(sizeof(RingTeamDrops) == 16);

struct RingHeader {
    // Written once by the creator, before the object is given its size.
    uint32 magic;
    uint32 version;
    uint32 cellSize;
    uint32 cellCount;  // of all lanes, a power of two
    int32 port;
    int32 team;                  // the reading team
    std::atomic<uint32> closed;  // set by delete_port: writers fail from then on
    uint32 laneCount;            // a power of two, at most kRingMaxLanes
    char pad0[32];
    // The reader's futex: 1 while it sleeps and wants to be woken.
    alignas(64) std::atomic<uint32> readerSleeping;
    // Messages the relay could not put into the ring (each lane counts what its writers found
    // no room for), and reservations the reader stepped over.
    alignas(64) std::atomic<uint64> dropped;
    alignas(64) std::atomic<uint64> abandoned;
    // Every message a writer of the team did not deliver (no room, too large, closed, taken for
    // dead), entered by the writers.
    alignas(64) RingTeamDrops teamDrops[kRingTeamDropEntries];
    std::atomic<uint64> teamDropsOverflow;
    // The lanes' own words; the entries beyond laneCount are not used.
    alignas(64) RingLaneHeader lanes[kRingMaxLanes];
};
static_assert(sizeof(std::atomic<uint64>) == 8 && std::atomic<uint64>::is_always_lock_free);
static_assert(offsetof(RingHeader, closed) == 24);
static_assert(offsetof(RingHeader, laneCount) == 28);
static_assert(offsetof(RingHeader, readerSleeping) == 64);
static_assert(offsetof(RingHeader, dropped) == 128);
static_assert(offsetof(RingHeader, abandoned) == 192);
static_assert(offsetof(RingHeader, teamDrops) == 256);
static_assert(offsetof(RingHeader, teamDropsOverflow) == 256 + 16 * kRingTeamDropEntries);
static_assert(offsetof(RingHeader, lanes) == 2368);
static_assert(sizeof(RingLaneHeader) == 128);
static_assert(sizeof(RingHeader) <= kRingHeaderSize);

// The number of cells of a ring for a port of the given capacity (in messages), or, when
// ringBytes is not 0, of about that many bytes (a power of two within the bounds).
uint32 RingCellCount(int32 capacity, size_t ringBytes = 0);
// The lanes of a ring of that many cells on a machine of that many cores.
uint32 RingLaneCount(uint32 cellCount, long cores);
// The size of the shared object of a ring of that many cells.
size_t RingObjectSize(uint32 cellCount);

// The writer's memory of each lane's reader position (RingLane::Write), one per cache line:
// the threads of a team that write into different lanes write into different lines.
struct alignas(64) RingLaneMemo {
    std::atomic<uint64> releasedSeen{0};
    std::atomic<uint64> teamDropEntry{0};  // see Ring::CountTeamDrop
};

// A ring mapped into this team, with its geometry in this object's own memory. Hidden: the
// platform's own calls into it are direct, with no PLT (RingLane stays visible to its tests).
class __attribute__((visibility("hidden"))) Ring {
public:
    Ring() = default;
    // Checks the header of a mapping of `size` bytes (magic, version, layout, the port, a
    // cell and a lane count that fit the size) and keeps its geometry. False: not a ring of
    // ours.
    bool Open(void* mapping, size_t size, port_id port);

    RingHeader* Header() const { return fHeader; }
    bool Valid() const { return fHeader != nullptr; }
    uint32 CellCount() const { return fCellCount; }
    uint32 LaneCount() const { return fLaneCount; }
    // The largest message a lane holds.
    size_t LargestMessage() const { return fLanes[0].LargestMessage(); }

    // Writer side, into the calling thread's lane; allocates nothing, takes no lock. B_OK:
    // published. B_WOULD_BLOCK: no room (the caller counts the message as dropped when it
    // gives up). B_BAD_VALUE: larger than a lane. B_BAD_PORT_ID: the port is closed (or its
    // header changed). B_TIMED_OUT: the reader took this writer for dead before it published
    // (the message is lost). The message's bytes are the concatenation of the pieces, `size`
    // bytes in all. `memos`, when given, is the team's memory of the lanes' reader positions,
    // kRingMaxLanes of them (see RingLane::Write). `stamp` is the message's RingStamp when
    // the caller has read the counter already; 0 has it read now.
    status_t Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                   RingLaneMemo* memos = nullptr, uint64 stamp = 0) const;
    // Reserves room for a message in the calling thread's lane and copies its first bytes,
    // then stops without publishing: what a writer leaves behind when it dies at that moment.
    // For the tests of the reader.
    status_t ReserveOnly(int32 code, size_t size) const;
    // Counts a message the team did not deliver, in the entry of the team and the calling
    // thread's lane. The memo's teamDropEntry is the caller's memory of that entry
    // ((team << 32) | (index + 1), 0: none yet): found again only when the team changed (after
    // fork).
    void CountTeamDrop(team_id team, RingLaneMemo* memos) const;
    // Counts a message the calling thread found no room for, in its lane.
    void CountDropped() const;
    // The messages writers found no room for, and those the relay could not put in.
    int64 Dropped() const;
    // Whether the header still says what it said when the ring was opened, and not closed.
    bool Intact() const;

    // Reader side (one thread at a time). The reader starts at the shared positions once.
    // What is next in the lanes: the message of the oldest stamp among the lanes' first ones
    // (its code and size), nothing, or only reservations waiting to be published. The clock
    // is read only while a reservation waits.
    RingNext Look(int32* code, size_t* size, bigtime_t (*clock)());
    // Copies out the message that Look found (at most bufferSize bytes), frees its cells and
    // moves on.
    void Take(void* buffer, size_t bufferSize);
    // Takes the messages there are now, as many as fit (and about 256 KiB of them at most),
    // into `buffer` as records of wisp_read_port_messages (at least the first, cut should it
    // not fit). The bytes used; *count: the messages.
    size_t TakeMany(void* buffer, size_t bufferSize, int32* count, bigtime_t (*clock)());
    // Sleeps until a writer may have written, `closed` was set (delete_port sets it, then wakes
    // the reader) or the time is up; a deep sleep asks the writers to wake the reader. Returns
    // false on EINTR. The shared closed word is not looked at: anything can write it.
    bool Sleep(bigtime_t microseconds, bool deep, const std::atomic<bool>& closed);
    // The reservations the reader stepped over, counted in its own memory.
    int64 Abandoned() const { return fTally.abandoned; }
    int64 Waits() const { return fTally.waits; }
    // Wakes a reader that sleeps (delete_port).
    void WakeReader();
    // Nothing published, nothing reserved at the reader's positions.
    bool Quiet() const;

private:
    uint32 WritersLaneIndex() const;
    const RingLane& WritersLane() const;
    RingNext LookAt(uint64 now, int32* code, size_t* size, bigtime_t (*clock)());

    RingHeader* fHeader = nullptr;
    // The geometry, as checked when the ring was opened.
    uint32 fCellCount = 0;
    uint32 fLaneCount = 0;
    RingLane fLanes[kRingMaxLanes];
    // Reader state: the lane of the message Look found, the messages until it looks at every
    // lane again, the run of that lane, and what the lanes counted.
    uint32 fLooked = 0;
    uint32 fLookCountdown = 0;
    uint64 fRunUntil = 0;      // the latest stamp the lane read last may go on to (0: no run)
    bool fLookedHeld = false;  // Look found a message that is not taken yet
    RingReaderTally fTally;
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_PORT_RING_H
