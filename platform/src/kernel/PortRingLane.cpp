// A lane's writers and its reader (the protocol is described in PortRing.h).
#include "kernel/PortRingLane.h"

#include <linux/futex.h>
#include <string.h>
#include <sys/syscall.h>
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
// The stamp, code and size before a message's bytes; a record of a batch read is what follows
// the stamp.
constexpr size_t kMessageHeaderSize = 16;
constexpr size_t kCodeOffset = 8;
constexpr size_t kSizeOffset = 12;
// The cells after a message that the reader asks for as it takes the message.
constexpr uint64 kPrefetchCells = 8;

constexpr uint64 ControlWord(uint64 lap, uint64 state, uint64 cells) {
    return (lap << kLapShift) | (state << kLengthBits) | cells;
}
constexpr uint64 LengthOf(uint64 word) { return word & kLengthMask; }

constexpr uint64 Reservation(uint64 start, uint64 cells) { return (start << kLengthBits) | cells; }
constexpr uint64 StartOf(uint64 reservation) { return reservation >> kLengthBits; }

// Cells from a to b going forward, modulo the position range.
constexpr uint64 Distance(uint64 a, uint64 b) { return (b - a) & kPositionMask; }

// Cells for a message of `size` bytes; only called with sizes bounded by the lane's bytes.
size_t CellsFor(size_t size) {
    return (kMessageHeaderSize + size + kRingCellSize - 1) / kRingCellSize;
}

// Asks for the line of `address` in the state that a store needs.
inline void PrefetchForWriting(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address, 1);
#endif
}

long Futex(std::atomic<uint32>* word, int operation, uint32 value) {
    // Not FUTEX_PRIVATE_FLAG: the word is shared with other processes.
    return syscall(SYS_futex, reinterpret_cast<uint32*>(word), operation, value, nullptr, nullptr,
                   0);
}

}  // namespace

void RingLane::Init(RingLaneHeader* header, std::atomic<uint64>* words, char* cells,
                    uint32 cellCount, port_id port, uint32 index) {
    fHeader = header;
    fNotes.Init(port, index);
    fWords = words;
    fCells = cells;
    fCellCount = cellCount;
    fIndexMask = cellCount - 1;
    fCellShift = static_cast<uint32>(__builtin_ctz(cellCount));
    fBytes = size_t{cellCount} * kRingCellSize;
}

size_t RingLane::LargestMessage() const { return fBytes - kMessageHeaderSize; }

// The lap the cell of `position` has when the writers next reach it: 0 again once the
// positions pass the end of their range (a multiple of every lane's cell count).
uint64 RingLane::NextLapOf(uint64 position) const {
    return LapOf((position + fCellCount) & kPositionMask);
}

bool RingLane::Between(uint64 from, uint64 p, uint64 to) const {
    uint64 span = Distance(from, to);
    return span <= fCellCount && Distance(from, p) < span;
}

status_t RingLane::Reserve(size_t cells, uint64* start, std::atomic<uint64>* releasedSeen) const {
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
            fNotes.WriterSawFreed();
            return B_OK;
        }
    }
}

bool RingLane::HasRoom(uint64 next, size_t cells, std::atomic<uint64>* releasedSeen) const {
    uint64 count = fCellCount;
    if (releasedSeen != nullptr) {
        uint64 seen = releasedSeen->load(std::memory_order_acquire);
        // The remembered position must not lie ahead of `next` (a value from another ring's
        // life, or wrapped): then it tells nothing.
        if (Distance(seen, next) <= count && Distance(seen, next) + cells <= count) return true;
    }
    uint64 released = fHeader->released.load(std::memory_order_acquire) & kPositionMask;
    if (releasedSeen != nullptr) releasedSeen->store(released, std::memory_order_release);
    // A distance beyond the lane (garbage in either word) is no room.
    uint64 used = Distance(released, next);
    return used <= count && used + cells <= count;
}

void RingLane::CopyIn(uint64 start, const void* bytes, size_t size, size_t offset) const {
    size_t at = ((start & fIndexMask) * kRingCellSize + offset) & (fBytes - 1);
    size_t first = size < fBytes - at ? size : fBytes - at;
    memcpy(fCells + at, bytes, first);
    if (first < size) memcpy(fCells, static_cast<const char*>(bytes) + first, size - first);
}

void RingLane::CopyOut(uint64 start, void* bytes, size_t size, size_t offset) const {
    size_t at = ((start & fIndexMask) * kRingCellSize + offset) & (fBytes - 1);
    size_t first = size < fBytes - at ? size : fBytes - at;
    memcpy(bytes, fCells + at, first);
    if (first < size) memcpy(static_cast<char*>(bytes) + first, fCells, size - first);
}

status_t RingLane::Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                         std::atomic<uint32>* wake, std::atomic<uint64>* releasedSeen,
                         uint64 stamp) const {
    if (size > LargestMessage()) return B_BAD_VALUE;
    size_t cells = CellsFor(size);
    uint64 start;
    status_t status = Reserve(cells, &start, releasedSeen);
    if (status != B_OK) return status;
    uint32 sizeWord = static_cast<uint32>(size);
    if (stamp == 0) stamp = RingStamp();
    size_t at = (start & fIndexMask) * kRingCellSize;
    if (at + kMessageHeaderSize + size <= fBytes) {
        // Most messages do not reach the lane's end: one pointer walks the pieces, with no
        // wrap check per piece. The pieces never add up to more than `size` (the caller
        // summed them). The header goes straight into the cell: built on the stack first, it
        // was read back in one load wider than the stores that wrote it, which stalls.
        char* to = fCells + at;
        memcpy(to, &stamp, sizeof(stamp));
        memcpy(to + kCodeOffset, &code, sizeof(code));
        memcpy(to + kSizeOffset, &sizeWord, sizeof(sizeWord));
        to += kMessageHeaderSize;
        for (int32 i = 0; i < count; i++) {
            if (pieces[i].size == 0) continue;  // its data may be null
            memcpy(to, pieces[i].data, pieces[i].size);
            to += pieces[i].size;
        }
    } else {
        char header[kMessageHeaderSize];
        memcpy(header, &stamp, sizeof(stamp));
        memcpy(header + kCodeOffset, &code, sizeof(code));
        memcpy(header + kSizeOffset, &sizeWord, sizeof(sizeWord));
        CopyIn(start, header, sizeof(header), 0);
        size_t offset = sizeof(header);
        for (int32 i = 0; i < count; i++) {
            if (pieces[i].size == 0) continue;
            CopyIn(start, pieces[i].data, pieces[i].size, offset);
            offset += pieces[i].size;
        }
    }
    fNotes.WriterPublishes();
    // Before the publish: its locked instruction waits until this message's stores have
    // reached their lines, and the next message's lines travel meanwhile.
    PrepareNext(start + cells, cells);
    return Publish(start, cells, wake);
}

// The cells of a lane were last held by the reader, so a message's stores each wait to take
// their line back, and the publish waits for them all. A thread's next message is likely of the
// size of this one and likely right after it: its lines are asked for now, for writing, and
// travel while the thread does other things; so does the line of its control word, which the
// reader reads as it looks for the next message.
void RingLane::PrepareNext(uint64 next, size_t cells) const {
    PrefetchForWriting(&Word(next));
    for (size_t i = 0; i < cells; i++) {
        PrefetchForWriting(fCells + ((next + i) & fIndexMask) * kRingCellSize);
    }
}

status_t RingLane::Publish(uint64 start, size_t cells, std::atomic<uint32>* wake) const {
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
    if (wake->load(std::memory_order_seq_cst) != 0) {
        wake->store(0, std::memory_order_relaxed);
        Futex(wake, FUTEX_WAKE, 1);
    }
    return B_OK;
}

status_t RingLane::ReserveOnly(int32 code, size_t size) const {
    if (size > LargestMessage()) return B_BAD_VALUE;
    uint64 start;
    status_t status = Reserve(CellsFor(size), &start, nullptr);
    if (status == B_OK) CopyIn(start, &code, sizeof(code), kCodeOffset);
    return status;
}

void RingLane::StartReading() {
    fPosition = fHeader->released.load(std::memory_order_acquire) & kPositionMask;
    fShared = fPosition;
}

RingNext RingLane::Look(bigtime_t (*clock)(), RingReaderTally* tally) {
    bool lookedAgain = false;
    for (;;) {
        uint64 position = fPosition;
        uint64 lap = LapOf(position);
        uint64 word = Word(position).load(std::memory_order_seq_cst);
        uint64 cells = LengthOf(word);
        bool fits = cells != 0 && cells <= fCellCount;
        if (fits && word == ControlWord(lap, kPublished, cells)) {
            fNotes.ReaderSawPublished();
            char header[kMessageHeaderSize];
            CopyOut(position, header, sizeof(header), 0);
            uint32 sizeWord;
            memcpy(&fLookedStamp, header, sizeof(fLookedStamp));
            memcpy(&fLookedCode, header + kCodeOffset, sizeof(fLookedCode));
            memcpy(&sizeWord, header + kSizeOffset, sizeof(sizeWord));
            if (sizeWord > fBytes || CellsFor(sizeWord) != cells) {
                // Not what a writer of ours publishes: stepped over like an abandoned message.
                tally->CountAbandoned();
                Release(position, cells);
                continue;
            }
            fLookedSize = sizeWord;
            fLookedCells = static_cast<uint32>(cells);
            fFreeAt = UINT64_MAX;
            return RingNext::kMessage;
        }
        // The shared copy of the position is the writers' only: shared now that the reader has
        // caught up, and put back should anything else have written it, or every writer would
        // find no room.
        if (fHeader->released.load(std::memory_order_relaxed) != position) {
            fNotes.ReaderFrees();
            fHeader->released.store(position, std::memory_order_release);
        }
        fShared = position;
        if (word == ControlWord(lap, kFree, 0) && fFreeAt != position) {
            // Most likely nothing yet: whether a writer has reserved here is asked next time.
            fFreeAt = position;
            return RingNext::kEmpty;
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
            return RingNext::kEmpty;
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
            // into the lane. Step to where the writers are (or put the words right when they
            // are here or nowhere in reach), counting the loss once.
            tally->CountAbandoned();
            if (ahead == 0 || ahead > fCellCount) {
                Word(position).store(ControlWord(lap, kFree, 0), std::memory_order_seq_cst);
                fHeader->reserved.compare_exchange_strong(last, Reservation(position, 0),
                                                          std::memory_order_seq_cst);
                fFreeAt = UINT64_MAX;
                return RingNext::kEmpty;
            }
            Release(position, ahead);
            continue;
        }

        // Every reservation before the end first seen while one waited was made by then: it
        // has waited at least as long, so dead writers' reservations are stepped over one
        // after another once the first wait is over, not after a wait each. A wait that begins
        // while another lane's runs is counted as part of it: the reader waits for both at once.
        bigtime_t now = clock();
        if (fAgingEnd == UINT64_MAX || !Between(position, position, fAgingEnd)) {
            fAgingEnd = end;
            fAgingSince = now;
            if (now >= tally->waitEnds) tally->waits++;
            if (now + kAbandonedAfter > tally->waitEnds) tally->waitEnds = now + kAbandonedAfter;
        }
        if (now - fAgingSince < kAbandonedAfter) return RingNext::kPending;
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
        if (!Word(position).compare_exchange_strong(
                expected, ControlWord(NextLapOf(position), kFree, 0), std::memory_order_seq_cst)) {
            continue;  // published at the last moment
        }
        tally->CountAbandoned();
        Release((position + 1) & kPositionMask, pending - 1);
    }
}

bool RingLane::Quiet() const {
    if (Word(fPosition).load(std::memory_order_seq_cst) !=
        ControlWord(LapOf(fPosition), kFree, 0)) {
        return false;
    }
    uint64 last = fHeader->reserved.load(std::memory_order_seq_cst);
    return Distance(fPosition, (StartOf(last) + LengthOf(last)) & kPositionMask) == 0;
}

// The reader's next look at this lane reads the control word and the cells of the next
// messages, which their writer's core holds: asked for before this message is copied, they
// travel meanwhile.
void RingLane::PrefetchNext() const {
    uint64 next = fPosition + fLookedCells;
    __builtin_prefetch(&Word(next), 0);
    for (uint64 ahead = 0; ahead < kPrefetchCells; ahead++) {
        __builtin_prefetch(fCells + ((next + ahead) & fIndexMask) * kRingCellSize, 0);
    }
}

void RingLane::TakeBytes(void* buffer, size_t size) {
    PrefetchNext();
    // Look bounded the message; the caller asks for no more than it.
    if (size) CopyOut(fPosition, buffer, size, kMessageHeaderSize);
    Release(fPosition, fLookedCells);
    fLookedCells = 0;
}

void RingLane::TakeRecord(void* buffer, size_t size) {
    PrefetchNext();
    if (size) CopyOut(fPosition, buffer, size, kCodeOffset);
    // The code and size that Look checked, whatever the cells hold by now.
    uint32 sizeWord = static_cast<uint32>(fLookedSize);
    char record[kMessageHeaderSize - kCodeOffset];
    memcpy(record, &fLookedCode, sizeof(fLookedCode));
    memcpy(record + sizeof(fLookedCode), &sizeWord, sizeof(sizeWord));
    memcpy(buffer, record, size < sizeof(record) ? size : sizeof(record));
    Release(fPosition, fLookedCells);
    fLookedCells = 0;
}

void RingLane::ShareReleased() {
    if (fShared == fPosition) return;
    fShared = fPosition;
    fNotes.ReaderFrees();
    fHeader->released.store(fPosition, std::memory_order_release);
}

// Frees cells for their next lap and moves the reader's position past them. The position is
// shared with release (by ShareReleased, or here once a quarter of the lane waits for it): a
// writer that sees it also sees the freed words.
void RingLane::Release(uint64 start, uint64 cells) {
    // In at most two runs of words, each of one lap: up to the lane's end, then from its start
    // (where the lap is the next one).
    uint64 position = start & kPositionMask;
    while (cells > 0) {
        uint64 index = position & fIndexMask;
        uint64 run = fCellCount - index < cells ? fCellCount - index : cells;
        uint64 freed = ControlWord(NextLapOf(position), kFree, 0);
        for (uint64 i = 0; i < run; i++) fWords[index + i].store(freed, std::memory_order_relaxed);
        cells -= run;
        position = (position + run) & kPositionMask;
    }
    fPosition = position;
    if (Distance(fShared, fPosition) >= fCellCount / 4) ShareReleased();
}

}  // namespace wisp_kernel
