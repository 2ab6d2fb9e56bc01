// The wall clock derived from the time-stamp counter: what CLOCK_REALTIME says, to the
// microsecond, across anchors, jumps of the counter or the clock, a slewed clock and a writer
// interrupted while it publishes.
#include <OS.h>
#include <WispPorts.h>
#include <gtest/gtest.h>
#include <time.h>

#include <thread>
#include <vector>

#include "kernel/CounterClock.h"

namespace wisp_kernel {

// Holds the clock's write open, as a writer interrupted by a signal handler does.
struct CounterClockProbe {
    static bool Begin(CounterClock& clock) {
        return clock.BeginWrite(clock.fSequence.load(std::memory_order_relaxed));
    }
    static void End(CounterClock& clock) {
        clock.EndWrite(clock.fSequence.load(std::memory_order_relaxed) - 1);
    }
};

}  // namespace wisp_kernel

namespace {

using wisp_kernel::CounterClock;
using wisp_kernel::CounterClockProbe;

// A machine whose counter and clock the test moves: the counter at 2 GHz, the clock 1e-6 ×
// `ppm` faster or slower than the counter says.
struct FakeMachine {
    uint64 counter = uint64{1} << 40;
    int64 ns = int64{1700000000} * 1000000000;
    int64 ppm = 0;

    void Advance(int64 ns) {
        counter += static_cast<uint64>(ns) * 2;
        this->ns += ns + ns * ppm / 1000000;
    }
    int64 RealUs() const { return ns / 1000; }
};

FakeMachine gFake;

CounterClock MakeFakeClock() {
    gFake = FakeMachine();
    return CounterClock({[] { return gFake.counter; }, [] { return gFake.ns; }});
}

// Calls every `step` ns for `span` ns; each answer must be within a microsecond of the clock.
void ExpectCloseFor(CounterClock& clock, int64 span, int64 step) {
    for (int64 t = 0; t < span; t += step) {
        gFake.Advance(step);
        bigtime_t answer = clock.MicrosecondsAt(gFake.counter);
        ASSERT_LE(answer, gFake.RealUs() + 1) << "at " << t << " ns";
        ASSERT_GE(answer, gFake.RealUs() - 1) << "at " << t << " ns";
    }
}

// Until its rate span has passed, the clock answers what the real clock reads, whatever the
// counter says; after it, it answers from the counter alone.
TEST(CounterClockTest, RealClockUntilTheRateIsKnownThenTheCounter) {
    CounterClock clock = MakeFakeClock();
    for (int i = 0; i < 90; i++) {
        gFake.Advance(100000);
        // A counter far from the clock's pace: not looked at yet.
        EXPECT_EQ(clock.MicrosecondsAt(gFake.counter + 12345), gFake.RealUs());
        EXPECT_FALSE(clock.Rated());
    }
    gFake.Advance(CounterClock::kRateSpanNs);
    EXPECT_EQ(clock.MicrosecondsAt(gFake.counter), gFake.RealUs());
    ASSERT_TRUE(clock.Rated());
    // 300 us of ticks later, with the real clock now reading something else: the answer is the
    // anchor plus the ticks, so it came from the counter.
    bigtime_t anchorUs = gFake.RealUs();
    gFake.Advance(300000);
    gFake.ns += 777777777;
    bigtime_t derived = clock.MicrosecondsAt(gFake.counter);
    EXPECT_GE(derived, anchorUs + 299);
    EXPECT_LE(derived, anchorUs + 301);
    // A counter read before the anchor (another thread anchored meanwhile) is not extrapolated
    // back: the real clock answers, and the rate stays (the clock agrees with the counter again).
    gFake.ns -= 777777777;
    EXPECT_EQ(clock.MicrosecondsAt(gFake.counter - 600010), gFake.RealUs());
    EXPECT_TRUE(clock.Rated());
}

// The rate converges on a clock slewed against the counter, and follows a change of the slew,
// with an anchor every millisecond: every answer within a microsecond.
TEST(CounterClockTest, StaysWithinAMicrosecondOfASlewedClock) {
    CounterClock clock = MakeFakeClock();
    gFake.ppm = 500;
    ExpectCloseFor(clock, 2 * CounterClock::kRateSpanNs, 7300);
    ASSERT_TRUE(clock.Rated());
    uint64 anchors = clock.Anchors();
    ExpectCloseFor(clock, 1000000000, 7300);
    gFake.ppm = 0;
    ExpectCloseFor(clock, 1000000000, 7300);
    gFake.ppm = -300;
    ExpectCloseFor(clock, 1000000000, 7300);
    EXPECT_TRUE(clock.Rated());
    // About one anchor per millisecond of the three seconds.
    EXPECT_GT(clock.Anchors() - anchors, 2500u);
}

// A counter that jumps (a move to another host, a reset) or a clock that is set: the answer is
// the real clock's, the rate is dropped, and the clock is derived again, correctly, once a new
// rate span has passed.
TEST(CounterClockTest, JumpsOfTheCounterOrTheClockStartOver) {
    struct Jump {
        const char* what;
        int64 counterTicks;
        int64 clockNs;
    } const kJumps[] = {
        {"counter back a second", -2000000000, 0},
        {"counter back 2 ms, before the anchor", -6000000, 0},
        {"counter 5 ms ahead of the clock", 10000000, 0},
        {"counter ten seconds ahead of the clock", 20000000000, 0},
        {"clock set 3 ms ahead", 0, 3000000},
        {"clock set 3 ms back", 0, -3000000},
        {"clock set a second ahead", 0, 1000000000},
    };
    for (const Jump& jump : kJumps) {
        SCOPED_TRACE(jump.what);
        CounterClock clock = MakeFakeClock();
        ExpectCloseFor(clock, 2 * CounterClock::kRateSpanNs, 50000);
        ASSERT_TRUE(clock.Rated());
        // Just past an anchor's life, so that the jump is looked at now.
        gFake.Advance(CounterClock::kAnchorLifeNs + 1000);
        gFake.counter += static_cast<uint64>(jump.counterTicks);
        gFake.ns += jump.clockNs;
        EXPECT_EQ(clock.MicrosecondsAt(gFake.counter), gFake.RealUs());
        EXPECT_FALSE(clock.Rated());
        ExpectCloseFor(clock, 2 * CounterClock::kRateSpanNs, 50000);
        EXPECT_TRUE(clock.Rated());
    }
}

// A reader that finds the state being written does not wait: it reads the real clock.
TEST(CounterClockTest, ReaderOfAStateBeingWrittenReadsTheRealClock) {
    CounterClock clock = MakeFakeClock();
    ExpectCloseFor(clock, 2 * CounterClock::kRateSpanNs, 50000);
    ASSERT_TRUE(clock.Rated());
    ASSERT_TRUE(CounterClockProbe::Begin(clock));
    uint64 anchors = clock.Anchors();
    gFake.Advance(1000);
    gFake.ns += 5000000;  // so that a derived answer would differ
    EXPECT_EQ(clock.MicrosecondsAt(gFake.counter), gFake.RealUs());
    // Past the anchor's life too: nothing is written while the write is held.
    gFake.Advance(3 * CounterClock::kAnchorLifeNs);
    EXPECT_EQ(clock.MicrosecondsAt(gFake.counter), gFake.RealUs());
    EXPECT_EQ(clock.Anchors(), anchors);
    CounterClockProbe::End(clock);
    gFake.Advance(1000);
    EXPECT_EQ(clock.MicrosecondsAt(gFake.counter), gFake.RealUs());  // the jump seen, restarted
    EXPECT_GT(clock.Anchors(), anchors);
}

bigtime_t ClockGettimeUs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Calls until the machine's clock has a rate and has taken `anchors` more anchors since, or
// the loop's bound; each answer lies between clock_gettime before and after it, give or take
// a microsecond. Returns the calls whose answers were checked.
int64 CheckMachineClockUntil(uint64 anchors) {
    const CounterClock& clock = wisp_kernel::MachineClock();
    uint64 wanted = UINT64_MAX;
    int64 calls = 0;
    bigtime_t giveUp = ClockGettimeUs() + 5000000;
    while (clock.Anchors() < wanted && ClockGettimeUs() < giveUp) {
        for (int i = 0; i < 1000; i++, calls++) {
            bigtime_t before = ClockGettimeUs();
            bigtime_t now = real_time_clock_usecs();
            bigtime_t after = ClockGettimeUs();
            if (now < before - 1 || now > after + 1) {
                ADD_FAILURE() << "derived " << now << " outside [" << before << ", " << after
                              << "] after " << calls << " calls";
                return calls;
            }
        }
        if (wanted == UINT64_MAX && clock.Rated()) wanted = clock.Anchors() + anchors;
    }
    EXPECT_TRUE(clock.Rated());
    EXPECT_GE(clock.Anchors(), wanted) << "too few anchors";
    return calls;
}

// real_time_clock_usecs against clock_gettime on this machine, from the first call through the
// rate's span and a dozen anchors, in one thread and then in four at once.
TEST(CounterClockTest, MachineClockReadsWhatClockGettimeReads) {
    if (!wisp_kernel::CounterIsTrusted()) {
        GTEST_SKIP() << "the counter is not trusted here: real_time_clock_usecs is clock_gettime";
    }
    EXPECT_GT(CheckMachineClockUntil(12), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) threads.emplace_back([] { CheckMachineClockUntil(12); });
    for (std::thread& thread : threads) thread.join();
}

// The stamp handed out with the time is the counter value it came from: later calls, later
// stamps, and a time that matches the stamp's order.
TEST(CounterClockTest, StampIsTheCounterTheTimeCameFrom) {
    uint64 first = 0;
    uint64 second = 0;
    bigtime_t early = wisp_real_time_clock_stamped(&first);
    bigtime_t late = wisp_real_time_clock_stamped(&second);
#if defined(__x86_64__)
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
#endif
    EXPECT_LE(early, late + 1);
}

}  // namespace
