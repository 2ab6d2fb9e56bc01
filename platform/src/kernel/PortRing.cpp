// The ring's lanes put together: its geometry, the writers' choice of lane, the reader's turns
// over the lanes, and what all lanes share (the protocol is described in PortRing.h).
#include "kernel/PortRing.h"

#include <errno.h>
#include <linux/futex.h>
#include <pthread.h>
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
// How much later than another lane's first message the lane read last may go on (in stamps:
// about 10 µs of the time-stamp counter, 32 µs of the monotonic clock).
constexpr uint64 kRunSlack = uint64{1} << 15;
// TakeMany takes no further message once it has filled this much of the buffer: records that
// stay in the processor's cache until the caller has used them, rather than megabytes that
// go out to memory and come back.
constexpr size_t kManyBytes = size_t{256} << 10;

long Futex(std::atomic<uint32>* word, int operation, uint32 value, const timespec* timeout) {
    // Not FUTEX_PRIVATE_FLAG: the word is shared with other processes.
    return syscall(SYS_futex, reinterpret_cast<uint32*>(word), operation, value, timeout, nullptr,
                   0);
}

// Each thread's lane (plus 1; 0: none yet), chosen at its first ring write and kept for every
// ring (masked by the ring's lane count): a lane that no living thread of the team holds, else
// one in turn. The lanes are counted from a place of the team's (its id), so that the single
// threads of different processes spread over the lanes too. Initial-exec TLS, atomics and
// tgkill: safe in a signal handler. A handler that interrupts the choice may choose a lane of
// its own, written over by the thread's: the thread's own messages still all go to one lane.
__attribute__((tls_model("initial-exec"))) thread_local uint32 tLane = 0;
std::atomic<thread_id> gLaneHolders[kRingMaxLanes];
std::atomic<uint32> gSharedLanes{0};

uint32 ChooseLane() {
    for (uint32 i = 0; i < kRingMaxLanes; i++) {
        if (TakeForCallingThread(&gLaneHolders[i])) return i;
    }
    return gSharedLanes.fetch_add(1, std::memory_order_relaxed) % kRingMaxLanes;
}

uint32 ThreadLane() {
    uint32 lane = tLane;
    if (lane == 0) {
        lane = (ChooseLane() + static_cast<uint32>(CurrentTeam())) % kRingMaxLanes + 1;
        tLane = lane;
    }
    return lane - 1;
}

// The child's one thread chooses again, as the thread of a new team; its parent's holders are
// not in the child.
[[maybe_unused]] const int kForkHandler = pthread_atfork(nullptr, nullptr, [] {
    for (std::atomic<thread_id>& holder : gLaneHolders) holder.store(0, std::memory_order_relaxed);
    tLane = 0;
});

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
                       cells + size_t{i} * laneCells * kRingCellSize, laneCells, port, i);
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

uint32 Ring::WritersLaneIndex() const { return ThreadLane() & (fLaneCount - 1); }

const RingLane& Ring::WritersLane() const { return fLanes[WritersLaneIndex()]; }

status_t Ring::Write(int32 code, const wisp_port_piece* pieces, int32 count, size_t size,
                     RingLaneMemo* memos, uint64 stamp) const {
    if (!Intact()) return B_BAD_PORT_ID;
    uint32 lane = WritersLaneIndex();
    return fLanes[lane].Write(code, pieces, count, size, &fHeader->readerSleeping,
                              memos != nullptr ? &memos[lane].releasedSeen : nullptr, stamp);
}

status_t Ring::ReserveOnly(int32 code, size_t size) const {
    if (!Intact()) return B_BAD_PORT_ID;
    return WritersLane().ReserveOnly(code, size);
}

void Ring::CountDropped() const {
    fHeader->lanes[WritersLaneIndex()].dropped.fetch_add(1, std::memory_order_relaxed);
}

int64 Ring::Dropped() const {
    // Writers' counters: whatever another process wrote there, never a negative count (each
    // is bounded so that their sum cannot overflow either).
    constexpr uint64 kBound = (uint64{1} << 59) - 1;
    uint64 dropped = fHeader->dropped.load(std::memory_order_relaxed) & kBound;
    for (uint32 i = 0; i < fLaneCount; i++) {
        dropped += fHeader->lanes[i].dropped.load(std::memory_order_relaxed) & kBound;
    }
    return static_cast<int64>(dropped);
}

void Ring::CountTeamDrop(team_id team, RingLaneMemo* memos) const {
    uint32 lane = WritersLaneIndex();
    std::atomic<uint64>* cachedEntry = &memos[lane].teamDropEntry;
    uint64 cached = cachedEntry->load(std::memory_order_relaxed);
    // The index comes from this team's own memory; an entry that another process rewrote
    // still only miscounts, never reaches outside the table.
    if (cached != 0 && static_cast<team_id>(cached >> 32) == team) {
        uint32 index = static_cast<uint32>(cached - 1) % kRingTeamDropEntries;
        fHeader->teamDrops[index].dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // An entry per team and lane, so that the threads of a team in different lanes count on
    // different cache lines: the search for one begins at a place of the lane's own.
    constexpr int kLaneSpacing = kRingTeamDropEntries / kRingMaxLanes;
    int first = static_cast<int>(lane) * kLaneSpacing;
    for (int n = 0; n < kRingTeamDropEntries; n++) {
        int i = (first + n) % kRingTeamDropEntries;
        RingTeamDrops& entry = fHeader->teamDrops[i];
        int32 owner = entry.team.load(std::memory_order_relaxed);
        if (owner == 0) {
            // Two threads of one team and lane may take two entries; the reader adds them up.
            if (!entry.team.compare_exchange_strong(owner, team, std::memory_order_relaxed)) {
                if (owner != team || entry.lane.load(std::memory_order_relaxed) != lane + 1) {
                    continue;
                }
            } else {
                entry.lane.store(lane + 1, std::memory_order_relaxed);
            }
        } else if (owner != team || entry.lane.load(std::memory_order_relaxed) != lane + 1) {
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
    // The message found and not taken yet is the next one still (port_buffer_size_etc, then
    // read_port_etc).
    if (fLookedHeld && fLanes[fLooked].Ready()) {
        *code = fLanes[fLooked].LookedCode();
        *size = fLanes[fLooked].LookedSize();
        return RingNext::kMessage;
    }
    // A run: the lane read last goes on while its messages are no later than the run allows,
    // with no look at the others (whose first messages are later, or were not there).
    if (fLookCountdown != 0 && fRunUntil != 0) {
        RingLane& lane = fLanes[fLooked];
        if (lane.Ready() || lane.Look(clock, &fTally) == RingNext::kMessage) {
            uint64 stamp = lane.LookedStamp() < now ? lane.LookedStamp() : now;
            if (stamp <= fRunUntil) {
                fLookCountdown--;
                fLookedHeld = true;
                *code = lane.LookedCode();
                *size = lane.LookedSize();
                return RingNext::kMessage;
            }
        }
    }
    // The lanes whose first message is known are compared as they are; of the others, only the
    // lane read last is looked at again (its next message is the likeliest), and every lane
    // once in kLookEvery messages, after the lanes were found empty, or when none has a
    // message known. A message that comes meanwhile into another lane waits that long at most:
    // a small reordering, for a reader that does not read every lane's words per message.
    bool lookAtAll = fLookCountdown == 0;
    bool pending = false;
    uint32 oldest = fLaneCount;
    uint64 oldestStamp = 0;
    uint64 secondStamp = UINT64_MAX;  // of the next oldest lane's first message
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
                if (oldest != fLaneCount) secondStamp = oldestStamp;
                oldest = i;
                oldestStamp = stamp;
            } else if (stamp < secondStamp) {
                secondStamp = stamp;
            }
        }
        if (lookAtAll) {
            fLookCountdown = kLookEvery;
            break;
        }
    }
    if (oldest == fLaneCount) {
        fLookCountdown = 0;  // all of them again once something comes
        fRunUntil = 0;
        return pending ? RingNext::kPending : RingNext::kEmpty;
    }
    // The lane may go on in a run up to a little past the next lane's first message: runs are
    // read faster than a change of lane at every message (the next cells are on their way), at
    // the cost of a reordering of kRunSlack at most.
    fRunUntil = secondStamp > UINT64_MAX - kRunSlack ? UINT64_MAX : secondStamp + kRunSlack;
    fLookCountdown--;
    fLooked = oldest;
    fLookedHeld = true;
    *code = fLanes[oldest].LookedCode();
    *size = fLanes[oldest].LookedSize();
    return RingNext::kMessage;
}

void Ring::Take(void* buffer, size_t bufferSize) {
    RingLane& lane = fLanes[fLooked];
    size_t size = lane.LookedSize();
    lane.TakeBytes(buffer, size < bufferSize ? size : bufferSize);
    fLookedHeld = false;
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
        fLookedHeld = false;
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
