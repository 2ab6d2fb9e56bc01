// The wall clock read from the time-stamp counter: CLOCK_REALTIME in microseconds at the cost
// of one counter read, derived from an anchor {counter, realtime ns} and a rate.
//
// The anchor is taken again from the real clock once it is older than about a millisecond of
// ticks, and at once when the counter reads before it or implausibly far after it. The rate
// comes from the span between the first anchor and the latest one, so it converges, and it
// follows a slewed clock; until that span covers kRateSpanNs there is no rate and every answer
// is the real clock's. A new anchor that disagrees with what the rate predicted (the counter
// jumped, the wall clock was set) starts over from that anchor. Derived times stay within a
// microsecond of the real clock (docs/reliability.md works the bound out).
//
// The state is published under a sequence word. Nothing waits: a reader that finds it being
// written (the sequence odd, or changed while it read) answers with the real clock, and a
// thread that fails to take the write leaves the anchor to the one that took it. That holds in
// a signal handler that interrupts the writer too. No lock, no allocation, no system call
// beyond the real clock itself.
#ifndef PLATFORM_KERNEL_COUNTER_CLOCK_H
#define PLATFORM_KERNEL_COUNTER_CLOCK_H

#include <OS.h>

#include <atomic>

namespace wisp_kernel {

// Where a clock reads the counter and the real clock: the machine's, or a test's.
struct ClockSources {
    uint64 (*counter)();
    int64 (*realtimeNs)();
};

class CounterClock {
public:
    // A derived time is trusted for this long after its anchor.
    static constexpr int64 kAnchorLifeNs = 1000000;
    // The span from the first anchor that gives the first rate.
    static constexpr int64 kRateSpanNs = 10000000;
    // A pair {counter, real time} is taken as an anchor only when the two real-clock reads
    // around the counter read are this close: otherwise the thread was interrupted between.
    static constexpr int64 kTightPairNs = 400;

    constexpr explicit CounterClock(ClockSources sources) : fSources(sources) {}

    // CLOCK_REALTIME in microseconds when the counter read `counter` (read just before).
    bigtime_t MicrosecondsAt(uint64 counter);

    // Whether answers are derived now; the anchors published so far.
    bool Rated() const { return fMult.load(std::memory_order_relaxed) != 0; }
    uint64 Anchors() const { return fAnchors.load(std::memory_order_relaxed); }

    // Forgets everything: the state of a process that has just forked, where the writer may
    // have been another thread.
    void Reset();

private:
    friend struct CounterClockProbe;

    struct Pair {
        uint64 counter;
        int64 ns;
    };
    struct State {
        Pair first;
        Pair anchor;
        // Nanoseconds per tick in 32.32 fixed point, and the ticks an anchor lives; 0: no rate.
        uint64 mult;
        uint64 limit;
        bool hasFirst;
    };

    bigtime_t Reanchor(const State& seen, uint64 sequence);
    static State Next(const State& seen, Pair pair);
    static State RatedFrom(Pair first, Pair anchor);
    static State StartAt(Pair pair);
    bool BeginWrite(uint64 sequence);
    void Store(const State& state);
    void EndWrite(uint64 sequence);
    State Load() const;
    bigtime_t RealMicroseconds() const { return fSources.realtimeNs() / 1000; }

    ClockSources fSources;
    // Even when still, odd while written.
    alignas(64) std::atomic<uint64> fSequence{0};
    std::atomic<uint64> fAnchorCounter{0};
    std::atomic<int64> fAnchorNs{0};
    std::atomic<uint64> fMult{0};
    std::atomic<uint64> fLimit{0};
    std::atomic<uint64> fFirstCounter{0};
    std::atomic<int64> fFirstNs{0};
    std::atomic<bool> fHasFirst{false};
    std::atomic<uint64> fAnchors{0};
};

// Whether the machine's counter may stand for the clock: x86-64, the kernel's clocksource is
// `tsc`, and the CPU says constant_tsc and nonstop_tsc. Decided once, as the platform loads.
bool CounterIsTrusted();

// The clock of the machine's counter and CLOCK_REALTIME, used when CounterIsTrusted().
CounterClock& MachineClock();

// CLOCK_REALTIME in microseconds; *stamp (when given) gets the counter value it was derived
// from, the ring's stamp of a message written now (0 where the machine has no counter).
__attribute__((visibility("hidden"))) bigtime_t RealTimeMicroseconds(uint64* stamp);

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_COUNTER_CLOCK_H
