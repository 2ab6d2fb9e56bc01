// The ring's lanes put together: its geometry, the writers' choice of lane, the reader's turns
// over the lanes, and what all lanes share (the protocol is described in PortRing.h).
#include "kernel/PortRing.h"

#include <errno.h>
#include <linux/futex.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "kernel/ThreadCache.h"

namespace wisp_kernel {

namespace {

// Code and size before a message's bytes in the records of a batch read.
constexpr size_t kRecordHeaderSize = 8;
// How often the reader looks at the lanes whose next message it does not know yet (Look).
constexpr uint32 kLookEvery = 16;
// TakeMany takes no further message once it has filled this much of the buffer: records that
// stay in the processor's cache until the caller has used them, rather than megabytes that
// go out to memory and come back.
constexpr size_t kManyBytes = size_t{256} << 10;

long Futex(std::atomic<uint32>* word, int operation, uint32 value, const timespec* timeout) {
    // Not FUTEX_PRIVATE_FLAG: the word is shared with other processes.
    return syscall(SYS_futex, reinterpret_cast<uint32*>(word), operation, value, timeout, nullptr,
                   0);
}

// Each thread's lane ticket, drawn at its first ring write (0: not yet), round-robin over the
// threads of the team, beginning at a place of the team's (its id) so that the single threads
// of different processes spread over the lanes too. Initial-exec TLS and an atomic counter:
// safe in a signal handler. A handler that interrupts the drawing may take a ticket of its own,
// written over by the thread's: the thread's own messages still all go to one lane.
__attribute__((tls_model("initial-exec"))) thread_local uint32 tLaneTicket = 0;
std::atomic<uint32> gLaneTickets{0};

uint32 LaneTicket() {
    uint32 ticket = tLaneTicket;
    if (ticket == 0) {
        ticket = gLaneTickets.fetch_add(1, std::memory_order_relaxed) +
                 static_cast<uint32>(CurrentTeam()) + 1;
        if (ticket == 0) ticket = 1;
        tLaneTicket = ticket;
    }
    return ticket - 1;
}

constexpr uint32 PowerOfTwoAtMost(uint32 value) {
    return value == 0 ? 0 : 1u << (31 - __builtin_clz(value));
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

uint32 RingLaneCount(uint32 cellCount, long cores) {
    // A lane per core (rounded up to a power of two), as many as the ring's bytes allow.
    uint32 lanes = 1;
    while (lanes < kRingMaxLanes && lanes < cores) lanes *= 2;
    uint32 fit = PowerOfTwoAtMost(
        static_cast<uint32>(size_t{cellCount} * kRingCellSize / kRingSmallestLaneBytes));
    if (fit == 0) fit = 1;
    return lanes < fit ? lanes : fit;
}

size_t RingObjectSize(uint32 cellCount) {
    return kRingHeaderSize + size_t{cellCount} * (sizeof(uint64) + kRingCellSize);
}

bool Ring::Open(void* mapping, size_t size, port_id port) {
    const RingHeader* header = static_cast<const RingHeader*>(mapping);
    if (size < kRingHeaderSize) return false;
    // One read of each word: what is checked is what is kept.
    uint32 count = *static_cast<const volatile uint32*>(&header->cellCount);
    uint32 lanes = *static_cast<const volatile uint32*>(&header->laneCount);
    if (header->magic != kRingMagic || header->version != kRingVersion ||
        header->cellSize != kRingCellSize || header->port != port || count == 0 ||
        (count & (count - 1)) != 0 || count > kRingMaximumBytes / kRingCellSize || lanes == 0 ||
        (lanes & (lanes - 1)) != 0 || lanes > kRingMaxLanes || lanes > count ||
        RingObjectSize(count) != size) {
        return false;
    }
    char* base = static_cast<char*>(mapping);
    fHeader = static_cast<RingHeader*>(mapping);
    fCellCount = count;
    fLaneCount = lanes;
    uint32 laneCells = count / lanes;
    auto* words = reinterpret_cast<std::atomic<uint64>*>(base + kRingHeaderSize);
    char* cells = base + kRingHeaderSize + size_t{count} * sizeof(uint64);
    for (uint32 i = 0; i < lanes; i++) {
        fLanes[i].Init(&fHeader->lanes[i], words + size_t{i} * laneCells,
                       cells + size_t{i} * laneCells * kRingCellSize, laneCells);
        fLanes[i].StartReading();
    }
    fTally.shownAbandoned = &fHeader->abandoned;
    return true;
}

bool Ring::Intact() const {
    return fHeader->closed.load(std::memory_order_relaxed) == 0 &&
           fHeader->cellCount == fCellCount && fHeader->laneCount == fLaneCount &&
           fHeader->magic == kRingMagic;
}

const RingLane& Ring::WritersLane() const { return fLanes[LaneTicket() & (fLaneCount - 1)]; }

status_t Ring::Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                     RingLaneMemo* memos) const {
    if (!Intact()) return B_BAD_PORT_ID;
    uint32 lane = LaneTicket() & (fLaneCount - 1);
    return fLanes[lane].Write(code, pieces, count, size, &fHeader->readerSleeping,
                              memos != nullptr ? &memos[lane].releasedSeen : nullptr);
}

status_t Ring::ReserveOnly(int32 code, size_t size) const {
    if (!Intact()) return B_BAD_PORT_ID;
    return WritersLane().ReserveOnly(code, size);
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

RingNext Ring::Look(int32* code, size_t* size, bigtime_t (*clock)()) {
    return LookAt(RingStamp(), code, size, clock);
}

// A stamp later than now (a lying writer's, or a core whose counter runs ahead) counts as now:
// its lane waits no longer than for the messages that were there then.
RingNext Ring::LookAt(uint64 now, int32* code, size_t* size, bigtime_t (*clock)()) {
    // The lanes whose first message is known are compared as they are; of the others, only the
    // lane read last is looked at again (its next message is the likeliest), and every lane
    // once in kLookEvery messages, after the lanes were found empty, or when none has a
    // message known. A message that comes
    // meanwhile into another lane waits that long at most: a small reordering, for a reader
    // that does not read every lane's words per message.
    bool lookAtAll = fLookCountdown == 0;
    bool pending = false;
    uint32 oldest = fLaneCount;
    uint64 oldestStamp = 0;
    for (int round = 0; round < 2 && oldest == fLaneCount; round++, lookAtAll = true) {
        for (uint32 i = 0; i < fLaneCount; i++) {
            RingLane& lane = fLanes[i];
            if (!lane.Ready()) {
                if (!lookAtAll && i != fLooked) continue;
                RingNext next = lane.Look(clock, &fTally);
                pending = pending || next == RingNext::kPending;
                if (next != RingNext::kMessage) continue;
            }
            uint64 stamp = lane.LookedStamp() < now ? lane.LookedStamp() : now;
            if (oldest == fLaneCount || stamp < oldestStamp) {
                oldest = i;
                oldestStamp = stamp;
            }
        }
        if (lookAtAll) {
            fLookCountdown = kLookEvery;
            break;
        }
    }
    if (oldest == fLaneCount) {
        fLookCountdown = 0;  // all of them again once something comes
        return pending ? RingNext::kPending : RingNext::kEmpty;
    }
    fLookCountdown--;
    fLooked = oldest;
    *code = fLanes[oldest].LookedCode();
    *size = fLanes[oldest].LookedSize();
    return RingNext::kMessage;
}

void Ring::Take(void* buffer, size_t bufferSize) {
    RingLane& lane = fLanes[fLooked];
    size_t size = lane.LookedSize();
    lane.TakeBytes(buffer, size < bufferSize ? size : bufferSize);
    lane.ShareReleased();
}

size_t Ring::TakeMany(void* buffer, size_t bufferSize, int32* count, bigtime_t (*clock)()) {
    char* to = static_cast<char*>(buffer);
    size_t used = 0;
    *count = 0;
    int32 code;
    size_t size;
    // One stamp for the call: the messages that come meanwhile wait for the next call.
    uint64 now = RingStamp();
    while (bufferSize - used >= kRecordHeaderSize && used < kManyBytes &&
           LookAt(now, &code, &size, clock) == RingNext::kMessage) {
        size_t record = kRecordHeaderSize + size;
        size_t padded = (record + 7) & ~size_t{7};
        // A message that does not fit waits for the next call, unless it is the first: cut.
        if (*count > 0 && padded > bufferSize - used) break;
        size_t left = bufferSize - used;
        fLanes[fLooked].TakeRecord(to + used, record < left ? record : left);
        used += padded < left ? padded : left;
        ++*count;
    }
    for (uint32 i = 0; i < fLaneCount; i++) fLanes[i].ShareReleased();
    return used;
}

bool Ring::Quiet() const {
    for (uint32 i = 0; i < fLaneCount; i++) {
        if (!fLanes[i].Quiet()) return false;
    }
    return true;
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
