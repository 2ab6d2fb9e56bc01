// The ring's writers and its reader (the protocol is described in PortRing.h).
#include "kernel/PortRing.h"

#include <errno.h>
#include <linux/futex.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace wisp_kernel {

namespace {

constexpr uint64 kPositionMask = (uint64{1} << 42) - 1;
constexpr uint64 kLengthMask = (uint64{1} << 22) - 1;
constexpr int kLengthBits = 22;
constexpr int kLapShift = 24;
constexpr uint64 kFree = 0;
constexpr uint64 kReserved = 1;
constexpr uint64 kPublished = 2;
// Code and size before a message's bytes.
constexpr size_t kMessageHeaderSize = 8;

constexpr uint64 ControlWord(uint64 lap, uint64 state, uint64 cells) {
    return (lap << kLapShift) | (state << kLengthBits) | cells;
}
constexpr uint64 LengthOf(uint64 word) { return word & kLengthMask; }

constexpr uint64 Reservation(uint64 start, uint64 cells) { return (start << kLengthBits) | cells; }
constexpr uint64 StartOf(uint64 reservation) { return reservation >> kLengthBits; }

// Cells from a to b going forward, modulo the position range.
constexpr uint64 Distance(uint64 a, uint64 b) { return (b - a) & kPositionMask; }

// Cells for a message of `size` bytes; only called with sizes bounded by the ring's bytes.
size_t CellsFor(size_t size) {
    return (kMessageHeaderSize + size + kRingCellSize - 1) / kRingCellSize;
}

long Futex(std::atomic<uint32>* word, int operation, uint32 value, const timespec* timeout) {
    // Not FUTEX_PRIVATE_FLAG: the word is shared with other processes.
    return syscall(SYS_futex, reinterpret_cast<uint32*>(word), operation, value, timeout, nullptr,
                   0);
}

}  // namespace

uint32 RingCellCount(int32 capacity, size_t ringBytes) {
    size_t bytes = kRingMinimumBytes;
    size_t wanted = ringBytes;
    if (ringBytes != 0) {
        bytes = kRingSmallestBytes;
    } else {
        // Room for a few hundred bytes per message of the capacity asked for.
        wanted = static_cast<size_t>(capacity > 0 ? capacity : 1) * 256;
    }
    while (bytes < wanted && bytes < kRingMaximumBytes) bytes *= 2;
    return static_cast<uint32>(bytes / kRingCellSize);
}

size_t RingObjectSize(uint32 cellCount) {
    return kRingHeaderSize + size_t{cellCount} * (sizeof(uint64) + kRingCellSize);
}

bool Ring::Open(void* mapping, size_t size, port_id port) {
    const RingHeader* header = static_cast<const RingHeader*>(mapping);
    if (size < kRingHeaderSize) return false;
    // One read of each word: what is checked is what is kept.
    uint32 count = *static_cast<const volatile uint32*>(&header->cellCount);
    if (header->magic != kRingMagic || header->version != kRingVersion ||
        header->cellSize != kRingCellSize || header->port != port || count == 0 ||
        (count & (count - 1)) != 0 || count > kRingMaximumBytes / kRingCellSize ||
        RingObjectSize(count) != size) {
        return false;
    }
    char* base = static_cast<char*>(mapping);
    fHeader = static_cast<RingHeader*>(mapping);
    fCellCount = count;
    fIndexMask = count - 1;
    fCellShift = static_cast<uint32>(__builtin_ctz(count));
    fRingBytes = size_t{count} * kRingCellSize;
    fWords = reinterpret_cast<std::atomic<uint64>*>(base + kRingHeaderSize);
    fCells = base + kRingHeaderSize + size_t{count} * sizeof(uint64);
    fPosition = fHeader->released.load(std::memory_order_acquire) & kPositionMask;
    return true;
}

bool Ring::Intact() const {
    return fHeader->closed.load(std::memory_order_relaxed) == 0 &&
           fHeader->cellCount == fCellCount && fHeader->magic == kRingMagic;
}

bool Ring::Between(uint64 from, uint64 p, uint64 to) const {
    uint64 span = Distance(from, to);
    return span <= fCellCount && Distance(from, p) < span;
}

status_t Ring::Reserve(size_t cells, uint64* start, std::atomic<uint64>* releasedSeen) const {
    if (cells > fCellCount) return B_BAD_VALUE;
    uint64 last = fHeader->reserved.load(std::memory_order_acquire);
    for (;;) {
        uint64 lastStart = StartOf(last) & kPositionMask;
        uint64 lastCells = LengthOf(last);
        // The previous reservation gets its length into its first cell, unless its writer has
        // published already: should that writer die, the reader can step over its cells. The
        // expected word names the lap, so a stale reservation word changes nothing.
        if (lastCells != 0 && lastCells <= fCellCount) {
            std::atomic<uint64>& word = Word(lastStart);
            uint64 unwritten = ControlWord(LapOf(lastStart), kFree, 0);
            if (word.load(std::memory_order_acquire) == unwritten) {
                word.compare_exchange_strong(unwritten,
                                             ControlWord(LapOf(lastStart), kReserved, lastCells),
                                             std::memory_order_acq_rel);
            }
        }
        uint64 next = (lastStart + lastCells) & kPositionMask;
        if (!HasRoom(next, cells, releasedSeen)) return B_WOULD_BLOCK;
        if (fHeader->reserved.compare_exchange_weak(last, Reservation(next, cells),
                                                    std::memory_order_acq_rel,
                                                    std::memory_order_acquire)) {
            *start = next;
            return B_OK;
        }
    }
}

bool Ring::HasRoom(uint64 next, size_t cells, std::atomic<uint64>* releasedSeen) const {
    uint64 count = fCellCount;
    if (releasedSeen != nullptr) {
        uint64 seen = releasedSeen->load(std::memory_order_relaxed);
        // The remembered position must not lie ahead of `next` (a value from another ring's
        // life, or wrapped): then it tells nothing.
        if (Distance(seen, next) <= count && Distance(seen, next) + cells <= count) return true;
    }
    uint64 released = fHeader->released.load(std::memory_order_acquire) & kPositionMask;
    if (releasedSeen != nullptr) releasedSeen->store(released, std::memory_order_relaxed);
    // A distance beyond the ring (garbage in either word) is no room.
    uint64 used = Distance(released, next);
    return used <= count && used + cells <= count;
}

void Ring::CopyIn(uint64 start, const void* bytes, size_t size, size_t offset) const {
    size_t at = ((start & fIndexMask) * kRingCellSize + offset) & (fRingBytes - 1);
    size_t first = size < fRingBytes - at ? size : fRingBytes - at;
    memcpy(fCells + at, bytes, first);
    if (first < size) memcpy(fCells, static_cast<const char*>(bytes) + first, size - first);
}

void Ring::CopyOut(uint64 start, void* bytes, size_t size, size_t offset) const {
    size_t at = ((start & fIndexMask) * kRingCellSize + offset) & (fRingBytes - 1);
    size_t first = size < fRingBytes - at ? size : fRingBytes - at;
    memcpy(bytes, fCells + at, first);
    if (first < size) memcpy(static_cast<char*>(bytes) + first, fCells, size - first);
}

status_t Ring::Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                     std::atomic<uint64>* releasedSeen) const {
    if (!Intact()) return B_BAD_PORT_ID;
    if (size > fRingBytes - kMessageHeaderSize) return B_BAD_VALUE;
    size_t cells = CellsFor(size);
    uint64 start;
    status_t status = Reserve(cells, &start, releasedSeen);
    if (status != B_OK) return status;
    uint32 sizeWord = static_cast<uint32>(size);
    char header[kMessageHeaderSize];
    memcpy(header, &code, sizeof(code));
    memcpy(header + sizeof(code), &sizeWord, sizeof(sizeWord));
    size_t at = (start & fIndexMask) * kRingCellSize;
    if (at + kMessageHeaderSize + size <= fRingBytes) {
        // Most messages do not reach the ring's end: one pointer walks the pieces, with no
        // wrap check per piece. The pieces never add up to more than `size` (the caller
        // summed them).
        char* to = fCells + at;
        memcpy(to, header, sizeof(header));
        to += sizeof(header);
        for (int32 i = 0; i < count; i++) {
            if (pieces[i].size == 0) continue;  // its data may be null
            memcpy(to, pieces[i].data, pieces[i].size);
            to += pieces[i].size;
        }
    } else {
        CopyIn(start, header, sizeof(header), 0);
        size_t offset = sizeof(header);
        for (int32 i = 0; i < count; i++) {
            if (pieces[i].size == 0) continue;
            CopyIn(start, pieces[i].data, pieces[i].size, offset);
            offset += pieces[i].size;
        }
    }
    return Publish(start, cells);
}

status_t Ring::Publish(uint64 start, size_t cells) const {
    // Published from free, or from reserved when a later writer wrote the length in meanwhile.
    // Seq_cst: the load of the reader's futex word below must not come before it, or a reader
    // that has just gone to sleep would be missed (it sets the word, then looks at this cell).
    uint64 lap = LapOf(start);
    uint64 published = ControlWord(lap, kPublished, cells);
    std::atomic<uint64>& word = Word(start);
    uint64 expected = ControlWord(lap, kFree, 0);
    if (!word.compare_exchange_strong(expected, published, std::memory_order_seq_cst)) {
        expected = ControlWord(lap, kReserved, cells);
        if (!word.compare_exchange_strong(expected, published, std::memory_order_seq_cst)) {
            return B_TIMED_OUT;  // too late: the reader has stepped over the cells
        }
    }
    if (fHeader->readerSleeping.load(std::memory_order_seq_cst) != 0) {
        fHeader->readerSleeping.store(0, std::memory_order_relaxed);
        Futex(&fHeader->readerSleeping, FUTEX_WAKE, 1, nullptr);
    }
    return B_OK;
}

status_t Ring::ReserveOnly(int32 code, size_t size) const {
    if (!Intact()) return B_BAD_PORT_ID;
    if (size > fRingBytes - kMessageHeaderSize) return B_BAD_VALUE;
    uint64 start;
    status_t status = Reserve(CellsFor(size), &start, nullptr);
    if (status == B_OK) CopyIn(start, &code, sizeof(code), 0);
    return status;
}

void Ring::CountTeamDrop(team_id team, std::atomic<uint64>* cachedEntry) const {
    uint64 cached = cachedEntry->load(std::memory_order_relaxed);
    // The index comes from this team's own memory; an entry that another process rewrote
    // still only miscounts, never reaches outside the table.
    if (cached != 0 && static_cast<team_id>(cached >> 32) == team) {
        uint32 index = static_cast<uint32>(cached - 1) % kRingTeamDropEntries;
        fHeader->teamDrops[index].dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    for (int i = 0; i < kRingTeamDropEntries; i++) {
        RingTeamDrops& entry = fHeader->teamDrops[i];
        int32 owner = entry.team.load(std::memory_order_relaxed);
        if (owner == 0) {
            // Two threads of one team may take two entries; the reader adds them up.
            if (!entry.team.compare_exchange_strong(owner, team, std::memory_order_relaxed) &&
                owner != team) {
                continue;
            }
        } else if (owner != team) {
            continue;
        }
        entry.dropped.fetch_add(1, std::memory_order_relaxed);
        cachedEntry->store((static_cast<uint64>(static_cast<uint32>(team)) << 32) | (i + 1),
                           std::memory_order_relaxed);
        return;
    }
    fHeader->teamDropsOverflow.fetch_add(1, std::memory_order_relaxed);
}

Ring::Next Ring::Look(int32* code, size_t* size, bigtime_t (*clock)()) {
    bool lookedAgain = false;
    for (;;) {
        uint64 position = fPosition;
        uint64 lap = LapOf(position);
        uint64 word = Word(position).load(std::memory_order_seq_cst);
        uint64 cells = LengthOf(word);
        bool fits = cells != 0 && cells <= fCellCount;
        if (fits && word == ControlWord(lap, kPublished, cells)) {
            char header[kMessageHeaderSize];
            CopyOut(position, header, sizeof(header), 0);
            uint32 sizeWord;
            memcpy(code, header, sizeof(*code));
            memcpy(&sizeWord, header + sizeof(*code), sizeof(sizeWord));
            if (sizeWord > fRingBytes || CellsFor(sizeWord) != cells) {
                // Not what a writer of ours publishes: stepped over like an abandoned message.
                CountAbandoned();
                Release(position, cells);
                continue;
            }
            *size = sizeWord;
            fLookedCells = static_cast<uint32>(cells);
            fFreeAt = UINT64_MAX;
            return Next::kMessage;
        }
        // The shared copy of the position is the writers' only: put back should anything else
        // have written it, or every writer would find no room.
        if (fHeader->released.load(std::memory_order_relaxed) != position) {
            fHeader->released.store(position, std::memory_order_release);
        }
        if (word == ControlWord(lap, kFree, 0) && fFreeAt != position) {
            // Most likely nothing yet: whether a writer has reserved here is asked next time.
            fFreeAt = position;
            return Next::kEmpty;
        }

        uint64 pending = 0;  // the length of the unpublished reservation here
        uint64 last = fHeader->reserved.load(std::memory_order_seq_cst);
        uint64 lastStart = StartOf(last) & kPositionMask;
        uint64 lastCells = LengthOf(last);
        uint64 end = (lastStart + lastCells) & kPositionMask;
        uint64 ahead = Distance(position, end);
        if (fits && word == ControlWord(lap, kReserved, cells)) {
            pending = cells;
        } else if (word == ControlWord(lap, kFree, 0) && ahead == 0) {
            return Next::kEmpty;
        } else if (word == ControlWord(lap, kFree, 0) && lastStart == position && lastCells != 0 &&
                   lastCells <= fCellCount) {
            // The last reservation, whose length only the reservation word holds yet.
            pending = lastCells;
        } else if (word == ControlWord(lap, kFree, 0) && ahead <= fCellCount && !lookedAgain) {
            // An earlier reservation has its length written by the writer that reserved after
            // it, before that writer's reservation took effect: it is there on a second look.
            lookedAgain = true;
            continue;
        } else {
            // A word or a reservation that no writer of this layer leaves: something else wrote
            // into the ring. Step to where the writers are (or put the words right when they
            // are here or nowhere in reach), counting the loss once.
            CountAbandoned();
            if (ahead == 0 || ahead > fCellCount) {
                Word(position).store(ControlWord(lap, kFree, 0), std::memory_order_seq_cst);
                fHeader->reserved.compare_exchange_strong(last, Reservation(position, 0),
                                                          std::memory_order_seq_cst);
                fFreeAt = UINT64_MAX;
                return Next::kEmpty;
            }
            Release(position, ahead);
            continue;
        }

        // Every reservation before the end first seen while one waited was made by then: it
        // has waited at least as long, so dead writers' reservations are stepped over one
        // after another once the first wait is over, not after a wait each.
        bigtime_t now = clock();
        if (fAgingEnd == UINT64_MAX || !Between(position, position, fAgingEnd)) {
            fAgingEnd = end;
            fAgingSince = now;
            fWaits++;
        }
        if (now - fAgingSince < kAbandonedAfter) return Next::kPending;
        // Its writer has had all the time a message takes: taken for dead. Should it publish
        // after all, one of the two compare-and-swaps fails and the other side knows.
        uint64 expected = word;
        if (word == ControlWord(lap, kFree, 0)) {
            uint64 reserved = ControlWord(lap, kReserved, pending);
            if (!Word(position).compare_exchange_strong(expected, reserved,
                                                        std::memory_order_seq_cst)) {
                continue;
            }
            expected = reserved;
        }
        if (!Word(position).compare_exchange_strong(expected, ControlWord(lap + 1, kFree, 0),
                                                    std::memory_order_seq_cst)) {
            continue;  // published at the last moment
        }
        CountAbandoned();
        Release((position + 1) & kPositionMask, pending - 1);
    }
}

void Ring::CountAbandoned() {
    fAbandoned++;
    fHeader->abandoned.store(static_cast<uint64>(fAbandoned), std::memory_order_relaxed);
}

bool Ring::Quiet() const {
    if (Word(fPosition).load(std::memory_order_seq_cst) !=
        ControlWord(LapOf(fPosition), kFree, 0)) {
        return false;
    }
    uint64 last = fHeader->reserved.load(std::memory_order_seq_cst);
    return Distance(fPosition, (StartOf(last) + LengthOf(last)) & kPositionMask) == 0;
}

void Ring::Take(void* buffer, size_t bufferSize) {
    uint32 sizeWord;
    CopyOut(fPosition, &sizeWord, sizeof(sizeWord), sizeof(int32));
    // Look bounded it; the cells may have been written again since by something else.
    size_t copied = sizeWord < bufferSize ? sizeWord : bufferSize;
    if (copied > fRingBytes - kMessageHeaderSize) copied = fRingBytes - kMessageHeaderSize;
    if (copied) CopyOut(fPosition, buffer, copied, kMessageHeaderSize);
    Release(fPosition, fLookedCells);
}

// Frees cells for their next lap and moves the reader's position past them. The position is
// stored last, with release: a writer that sees it also sees the freed words.
void Ring::Release(uint64 start, uint64 cells) {
    // In at most two runs of words, each of one lap: up to the ring's end, then from its start
    // (where the lap is one more, or the position range wrapped to lap 0).
    uint64 position = start & kPositionMask;
    while (cells > 0) {
        uint64 index = position & fIndexMask;
        uint64 run = fCellCount - index < cells ? fCellCount - index : cells;
        uint64 freed = ControlWord(LapOf(position) + 1, kFree, 0);
        for (uint64 i = 0; i < run; i++) fWords[index + i].store(freed, std::memory_order_relaxed);
        cells -= run;
        position = (position + run) & kPositionMask;
    }
    fPosition = position;
    fHeader->released.store(fPosition, std::memory_order_release);
}

bool Ring::Sleep(bigtime_t microseconds, bool deep, const std::atomic<bool>& closed) {
    if (microseconds <= 0) return true;
    timespec timeout = {static_cast<time_t>(microseconds / 1000000),
                        static_cast<long>(microseconds % 1000000) * 1000};
    // A nap waits on whatever the word holds, so that a value written by anything else cannot
    // turn it into a busy loop; delete_port's wake still ends it.
    uint32 expected = fHeader->readerSleeping.load(std::memory_order_relaxed);
    if (deep) {
        // Said first, then looked again (by the caller's next Look): a writer that published
        // before this store is seen then, one that published after it sees the word and wakes.
        fHeader->readerSleeping.store(1, std::memory_order_seq_cst);
        expected = 1;
        if (!Quiet() || closed.load(std::memory_order_seq_cst)) {
            fHeader->readerSleeping.store(0, std::memory_order_relaxed);
            return true;
        }
    }
    long result = Futex(&fHeader->readerSleeping, FUTEX_WAIT, expected, &timeout);
    bool interrupted = result != 0 && errno == EINTR;
    if (deep) fHeader->readerSleeping.store(0, std::memory_order_relaxed);
    return !interrupted;
}

void Ring::WakeReader() {
    fHeader->readerSleeping.store(0, std::memory_order_relaxed);
    Futex(&fHeader->readerSleeping, FUTEX_WAKE, INT32_MAX, nullptr);
}

}  // namespace wisp_kernel
