// The wall clock read from the time-stamp counter (see CounterClock.h).
#include "kernel/CounterClock.h"

#include <fcntl.h>
#include <pthread.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace wisp_kernel {

namespace {
// Nanoseconds per tick that a rate may have, in 32.32: counters from 250 MHz to 16 GHz.
constexpr uint64 kLeastMult = (uint64{1} << 32) / 16;
constexpr uint64 kMostMult = uint64{4} << 32;

int64 Abs(int64 value) { return value < 0 ? -value : value; }
}  // namespace

bigtime_t CounterClock::MicrosecondsAt(uint64 counter) {
    uint64 sequence = fSequence.load(std::memory_order_acquire);
    if (sequence & 1) return RealMicroseconds();
    uint64 anchorCounter = fAnchorCounter.load(std::memory_order_relaxed);
    int64 anchorNs = fAnchorNs.load(std::memory_order_relaxed);
    uint64 mult = fMult.load(std::memory_order_relaxed);
    uint64 limit = fLimit.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (fSequence.load(std::memory_order_relaxed) != sequence) return RealMicroseconds();
    // A counter before the anchor wraps to a huge delta and takes the slow way, as one past
    // the anchor's life does. Within the life, delta * mult stays below 2^63: the life was
    // derived from the same mult.
    uint64 delta = counter - anchorCounter;
    if (__builtin_expect(mult != 0 && delta <= limit, 1)) {
        return (anchorNs + static_cast<int64>((delta * mult) >> 32)) / 1000;
    }
    State seen = Load();
    if (fSequence.load(std::memory_order_relaxed) != sequence) return RealMicroseconds();
    return Reanchor(seen, sequence);
}

// The real clock's answer, and a new anchor when one is due and the pair read for it is tight.
bigtime_t CounterClock::Reanchor(const State& seen, uint64 sequence) {
    int64 before = fSources.realtimeNs();
    bigtime_t answer = before / 1000;
    // Until the span for a rate is there, there is nothing to write.
    if (seen.hasFirst && seen.mult == 0 && before >= seen.first.ns &&
        before - seen.first.ns < kRateSpanNs) {
        return answer;
    }
    uint64 counter = fSources.counter();
    int64 after = fSources.realtimeNs();
    if (after < before || after - before > kTightPairNs) return answer;
    State next = Next(seen, Pair{counter, before + (after - before) / 2});
    // Another thread writes a new anchor, or has written one since `seen`: it is left to it.
    if (!BeginWrite(sequence)) return answer;
    Store(next);
    EndWrite(sequence);
    return answer;
}

CounterClock::State CounterClock::Next(const State& seen, Pair pair) {
    if (!seen.hasFirst || pair.counter <= seen.first.counter || pair.ns <= seen.first.ns) {
        return StartAt(pair);
    }
    if (seen.mult != 0) {
        // What the rate says the pair should read. A wider error than a slewed clock and the
        // pair's own error give means the counter or the clock jumped.
        int64 ticks = static_cast<int64>(pair.counter - seen.anchor.counter);
        __int128 predicted =
            seen.anchor.ns +
            ((static_cast<__int128>(ticks) * static_cast<__int128>(seen.mult)) >> 32);
        __int128 error = pair.ns - predicted;
        int64 elapsed = pair.ns - seen.anchor.ns;
        __int128 allowed = 2 * kTightPairNs + Abs(elapsed) / 1000;
        if (ticks < 0 || error > allowed || error < -allowed) return StartAt(pair);
    }
    return RatedFrom(seen.first, pair);
}

CounterClock::State CounterClock::RatedFrom(Pair first, Pair anchor) {
    uint64 ticks = anchor.counter - first.counter;
    int64 span = anchor.ns - first.ns;
    unsigned __int128 mult = (static_cast<unsigned __int128>(span) << 32) / ticks;
    if (mult < kLeastMult || mult > kMostMult) return StartAt(anchor);
    uint64 rate = static_cast<uint64>(mult);
    uint64 limit = (static_cast<uint64>(kAnchorLifeNs) << 32) / rate;
    return State{first, anchor, rate, limit, true};
}

CounterClock::State CounterClock::StartAt(Pair pair) { return State{pair, pair, 0, 0, true}; }

bool CounterClock::BeginWrite(uint64 sequence) {
    if (!fSequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire,
                                           std::memory_order_relaxed)) {
        return false;
    }
    // The stores below must not be seen before the odd sequence.
    std::atomic_thread_fence(std::memory_order_release);
    return true;
}

void CounterClock::EndWrite(uint64 sequence) {
    fAnchors.fetch_add(1, std::memory_order_relaxed);
    fSequence.store(sequence + 2, std::memory_order_release);
}

void CounterClock::Store(const State& state) {
    fAnchorCounter.store(state.anchor.counter, std::memory_order_relaxed);
    fAnchorNs.store(state.anchor.ns, std::memory_order_relaxed);
    fMult.store(state.mult, std::memory_order_relaxed);
    fLimit.store(state.limit, std::memory_order_relaxed);
    fFirstCounter.store(state.first.counter, std::memory_order_relaxed);
    fFirstNs.store(state.first.ns, std::memory_order_relaxed);
    fHasFirst.store(state.hasFirst, std::memory_order_relaxed);
}

// Read under the caller's sequence, which it checks again afterwards.
CounterClock::State CounterClock::Load() const {
    State state;
    state.anchor = {fAnchorCounter.load(std::memory_order_relaxed),
                    fAnchorNs.load(std::memory_order_relaxed)};
    state.first = {fFirstCounter.load(std::memory_order_relaxed),
                   fFirstNs.load(std::memory_order_relaxed)};
    state.mult = fMult.load(std::memory_order_relaxed);
    state.limit = fLimit.load(std::memory_order_relaxed);
    state.hasFirst = fHasFirst.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    return state;
}

void CounterClock::Reset() {
    Store(State{{0, 0}, {0, 0}, 0, 0, false});
    fAnchors.store(0, std::memory_order_relaxed);
    fSequence.store(0, std::memory_order_release);
}

namespace {

int64 MachineRealtimeNs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

#if defined(__x86_64__)
uint64 MachineCounter() { return __rdtsc(); }
#else
uint64 MachineCounter() { return 0; }
#endif

CounterClock gMachineClock({MachineCounter, MachineRealtimeNs});
std::atomic<bool> gCounterTrusted{false};

// The first bytes of a file of /proc or /sys, zero-terminated.
size_t ReadStart(const char* path, char* buffer, size_t size) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    size_t used = 0;
    while (used + 1 < size) {
        ssize_t got = read(fd, buffer + used, size - 1 - used);
        if (got <= 0) break;
        used += static_cast<size_t>(got);
    }
    close(fd);
    buffer[used] = '\0';
    return used;
}

// Whether the first "flags" line of /proc/cpuinfo names the flag as a word of its own.
bool HasFlag(const char* cpuinfo, const char* flag) {
    const char* line = strstr(cpuinfo, "\nflags");
    if (line == nullptr) return false;
    const char* end = strchr(line + 1, '\n');
    size_t length = strlen(flag);
    for (const char* at = line; (at = strstr(at + 1, flag)) != nullptr;) {
        if (end != nullptr && at > end) break;
        if (at[-1] == ' ' && (at[length] == ' ' || at[length] == '\n' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

bool DecideCounterTrust() {
#if defined(__x86_64__)
    char source[64];
    ReadStart("/sys/devices/system/clocksource/clocksource0/current_clocksource", source,
              sizeof(source));
    if (strcmp(source, "tsc\n") != 0) return false;
    // The first processor's block is well inside this.
    static char cpuinfo[16384];
    ReadStart("/proc/cpuinfo", cpuinfo, sizeof(cpuinfo));
    return HasFlag(cpuinfo, "constant_tsc") && HasFlag(cpuinfo, "nonstop_tsc");
#else
    return false;
#endif
}

__attribute__((constructor)) void DecideAtLoad() {
    gCounterTrusted.store(DecideCounterTrust(), std::memory_order_relaxed);
    pthread_atfork(nullptr, nullptr, [] { gMachineClock.Reset(); });
}

}  // namespace

CounterClock& MachineClock() { return gMachineClock; }

bool CounterIsTrusted() { return gCounterTrusted.load(std::memory_order_relaxed); }

bigtime_t RealTimeMicroseconds(uint64* stamp) {
    if (!gCounterTrusted.load(std::memory_order_relaxed)) {
        if (stamp != nullptr) *stamp = MachineCounter();
        return MachineRealtimeNs() / 1000;
    }
    uint64 counter = MachineCounter();
    if (stamp != nullptr) *stamp = counter;
    return gMachineClock.MicrosecondsAt(counter);
}

}  // namespace wisp_kernel
