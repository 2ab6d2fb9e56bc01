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

size_t CellsFor(size_t size) {
    return (kMessageHeaderSize + size + kRingCellSize - 1) / kRingCellSize;
}

long Futex(std::atomic<uint32>* word, int operation, uint32 value, const timespec* timeout) {
    // Not FUTEX_PRIVATE_FLAG: the word is shared with other processes.
    return syscall(SYS_futex, reinterpret_cast<uint32*>(word), operation, value, timeout, nullptr,
                   0);
}

}  // namespace

uint32 RingCellCount(int32 capacity) {
    // Room for a few hundred bytes per message of the capacity asked for, within the bounds.
    size_t wanted = static_cast<size_t>(capacity > 0 ? capacity : 1) * 256;
    size_t bytes = kRingMinimumBytes;
    while (bytes < wanted && bytes < kRingMaximumBytes) bytes *= 2;
    return static_cast<uint32>(bytes / kRingCellSize);
}

size_t RingObjectSize(uint32 cellCount) {
    return kRingHeaderSize + size_t{cellCount} * (sizeof(uint64) + kRingCellSize);
}

Ring::Ring(void* mapping, std::atomic<uint64>* releasedSeen)
    : fHeader(static_cast<RingHeader*>(mapping)), fReleasedSeen(releasedSeen) {
    char* base = static_cast<char*>(mapping);
    fWords = reinterpret_cast<std::atomic<uint64>*>(base + kRingHeaderSize);
    fCells = base + kRingHeaderSize + size_t{fHeader->cellCount} * sizeof(uint64);
    fCellShift = static_cast<uint32>(__builtin_ctz(fHeader->cellCount));
}

status_t Ring::Reserve(size_t cells, uint64* start) {
    uint64 count = fHeader->cellCount;
    if (cells > count || cells > kLengthMask) return B_BAD_VALUE;
    uint64 last = fHeader->reserved.load(std::memory_order_acquire);
    for (;;) {
        uint64 lastStart = StartOf(last);
        uint64 lastCells = LengthOf(last);
        // The previous reservation gets its length into its first cell, unless its writer has
        // published already: should that writer die, the reader can step over its cells. The
        // expected word names the lap, so a stale reservation word changes nothing.
        if (lastCells != 0) {
            std::atomic<uint64>& word = Word(lastStart);
            uint64 unwritten = ControlWord(LapOf(lastStart), kFree, 0);
            if (word.load(std::memory_order_acquire) == unwritten) {
                word.compare_exchange_strong(unwritten,
                                             ControlWord(LapOf(lastStart), kReserved, lastCells),
                                             std::memory_order_acq_rel);
            }
        }
        uint64 next = (lastStart + lastCells) & kPositionMask;
        if (!HasRoom(next, cells)) return B_WOULD_BLOCK;
        if (fHeader->reserved.compare_exchange_weak(last, Reservation(next, cells),
                                                    std::memory_order_acq_rel,
                                                    std::memory_order_acquire)) {
            *start = next;
            return B_OK;
        }
    }
}

bool Ring::HasRoom(uint64 next, size_t cells) {
    uint64 count = fHeader->cellCount;
    if (fReleasedSeen != nullptr) {
        uint64 seen = fReleasedSeen->load(std::memory_order_relaxed);
        // The remembered position must not lie ahead of `next` (a value from another ring's
        // life, or wrapped): then it tells nothing.
        if (Distance(seen, next) <= count && Distance(seen, next) + cells <= count) return true;
    }
    uint64 released = fHeader->released.load(std::memory_order_acquire);
    if (fReleasedSeen != nullptr) fReleasedSeen->store(released, std::memory_order_relaxed);
    return Distance(released, next) + cells <= count;
}

void Ring::CopyIn(uint64 start, const void* bytes, size_t size, size_t offset) {
    size_t ringBytes = size_t{fHeader->cellCount} * kRingCellSize;
    size_t at = ((start & (fHeader->cellCount - 1)) * kRingCellSize + offset) % ringBytes;
    size_t first = size < ringBytes - at ? size : ringBytes - at;
    memcpy(fCells + at, bytes, first);
    if (first < size) memcpy(fCells, static_cast<const char*>(bytes) + first, size - first);
}

void Ring::CopyOut(uint64 start, void* bytes, size_t size, size_t offset) const {
    size_t ringBytes = size_t{fHeader->cellCount} * kRingCellSize;
    size_t at = ((start & (fHeader->cellCount - 1)) * kRingCellSize + offset) % ringBytes;
    size_t first = size < ringBytes - at ? size : ringBytes - at;
    memcpy(bytes, fCells + at, first);
    if (first < size) memcpy(static_cast<char*>(bytes) + first, fCells, size - first);
}

status_t Ring::Write(int32 code, const void* buffer, size_t size) {
    if (fHeader->closed.load(std::memory_order_relaxed)) return B_BAD_PORT_ID;
    size_t cells = CellsFor(size);
    uint64 start;
    status_t status = Reserve(cells, &start);
    if (status != B_OK) return status;
    uint32 sizeWord = static_cast<uint32>(size);
    char header[kMessageHeaderSize];
    memcpy(header, &code, sizeof(code));
    memcpy(header + sizeof(code), &sizeWord, sizeof(sizeWord));
    CopyIn(start, header, sizeof(header), 0);
    if (size) CopyIn(start, buffer, size, sizeof(header));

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

status_t Ring::ReserveOnly(int32 code, size_t size) {
    uint64 start;
    status_t status = Reserve(CellsFor(size), &start);
    if (status == B_OK) CopyIn(start, &code, sizeof(code), 0);
    return status;
}

Ring::Next Ring::Look(int32* code, size_t* size, bigtime_t (*clock)()) {
    bool lookedAgain = false;
    for (;;) {
        uint64 position = fHeader->released.load(std::memory_order_relaxed);
        uint64 lap = LapOf(position);
        uint64 word = Word(position).load(std::memory_order_seq_cst);
        uint64 cells = LengthOf(word);
        if (cells != 0 && word == ControlWord(lap, kPublished, cells)) {
            char header[kMessageHeaderSize];
            CopyOut(position, header, sizeof(header), 0);
            uint32 sizeWord;
            memcpy(code, header, sizeof(*code));
            memcpy(&sizeWord, header + sizeof(*code), sizeof(sizeWord));
            if (CellsFor(sizeWord) != cells) {
                // Not what a writer of ours publishes: stepped over like an abandoned message.
                fHeader->abandoned.fetch_add(1, std::memory_order_relaxed);
                Release(position, static_cast<uint32>(cells));
                continue;
            }
            *size = sizeWord;
            fLookedCells = static_cast<uint32>(cells);
            fFreeAt = UINT64_MAX;
            return Next::kMessage;
        }
        if (word == ControlWord(lap, kFree, 0) && fFreeAt != position) {
            // Most likely nothing yet: whether a writer has reserved here is asked next time.
            fFreeAt = position;
            return Next::kEmpty;
        }

        uint64 pending = 0;  // the length of the unpublished reservation here
        uint64 last = fHeader->reserved.load(std::memory_order_seq_cst);
        uint64 lastStart = StartOf(last);
        uint64 ahead = Distance(position, (lastStart + LengthOf(last)) & kPositionMask);
        if (cells != 0 && word == ControlWord(lap, kReserved, cells)) {
            pending = cells;
        } else if (word == ControlWord(lap, kFree, 0) && ahead == 0) {
            fPendingAt = UINT64_MAX;
            return Next::kEmpty;
        } else if (word == ControlWord(lap, kFree, 0) && lastStart == position) {
            // The last reservation, whose length only the reservation word holds yet.
            pending = LengthOf(last);
        } else if (word == ControlWord(lap, kFree, 0) && ahead <= fHeader->cellCount &&
                   !lookedAgain) {
            // An earlier reservation has its length written by the writer that reserved after
            // it, before that writer's reservation took effect: it is there on a second look.
            lookedAgain = true;
            continue;
        } else {
            // A word or a reservation that no writer of this layer leaves: something else wrote
            // into the ring. Step to where the writers are (or put the word right when they
            // are here), counting the loss once.
            fHeader->abandoned.fetch_add(1, std::memory_order_relaxed);
            if (ahead == 0 || ahead > fHeader->cellCount) {
                Word(position).store(ControlWord(lap, kFree, 0), std::memory_order_seq_cst);
                fPendingAt = UINT64_MAX;
                return Next::kEmpty;
            }
            Release(position, static_cast<uint32>(ahead));
            continue;
        }

        bigtime_t now = clock();
        if (fPendingAt != position) {
            fPendingAt = position;
            fPendingSince = now;
        }
        if (now - fPendingSince < kAbandonedAfter) return Next::kPending;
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
        fHeader->abandoned.fetch_add(1, std::memory_order_relaxed);
        fPendingAt = UINT64_MAX;
        Release((position + 1) & kPositionMask, static_cast<uint32>(pending - 1));
    }
}

bool Ring::Quiet() const {
    uint64 position = fHeader->released.load(std::memory_order_relaxed);
    if (Word(position).load(std::memory_order_seq_cst) != ControlWord(LapOf(position), kFree, 0)) {
        return false;
    }
    uint64 last = fHeader->reserved.load(std::memory_order_seq_cst);
    return Distance(position, (StartOf(last) + LengthOf(last)) & kPositionMask) == 0;
}

void Ring::Take(void* buffer, size_t bufferSize) {
    uint64 position = fHeader->released.load(std::memory_order_relaxed);
    uint32 sizeWord;
    CopyOut(position, &sizeWord, sizeof(sizeWord), sizeof(int32));
    size_t copied = sizeWord < bufferSize ? sizeWord : bufferSize;
    if (copied) CopyOut(position, buffer, copied, kMessageHeaderSize);
    fPendingAt = UINT64_MAX;
    Release(position, fLookedCells);
}

// Frees cells for their next lap and moves the reader's position past them. The position is
// stored last, with release: a writer that sees it also sees the freed words.
void Ring::Release(uint64 start, uint32 cells) {
    for (uint32 i = 0; i < cells; i++) {
        uint64 position = (start + i) & kPositionMask;
        Word(position).store(ControlWord(LapOf(position) + 1, kFree, 0), std::memory_order_relaxed);
    }
    fHeader->released.store((start + cells) & kPositionMask, std::memory_order_release);
}

bool Ring::Sleep(bigtime_t microseconds, bool deep) {
    if (microseconds <= 0) return true;
    timespec timeout = {static_cast<time_t>(microseconds / 1000000),
                        static_cast<long>(microseconds % 1000000) * 1000};
    uint32 expected = 0;
    if (deep) {
        // Said first, then looked again (by the caller's next Look): a writer that published
        // before this store is seen then, one that published after it sees the word and wakes.
        fHeader->readerSleeping.store(1, std::memory_order_seq_cst);
        expected = 1;
        if (!Quiet() || fHeader->closed.load(std::memory_order_seq_cst)) {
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
