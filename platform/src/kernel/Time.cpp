// The wall clock and the monotonic clock in microseconds.
#include <OS.h>
#include <WispPorts.h>
#include <time.h>

#include "kernel/CounterClock.h"

namespace {
bigtime_t MicrosecondsOf(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
}  // namespace

// Read from the time-stamp counter where it can stand for CLOCK_REALTIME (kernel/CounterClock.h).
bigtime_t real_time_clock_usecs(void) { return wisp_kernel::RealTimeMicroseconds(nullptr); }

bigtime_t wisp_real_time_clock_stamped(uint64* stamp) {
    return wisp_kernel::RealTimeMicroseconds(stamp);
}

uint32 real_time_clock(void) {
    return static_cast<uint32>(wisp_kernel::RealTimeMicroseconds(nullptr) / 1000000);
}

bigtime_t system_time(void) { return MicrosecondsOf(CLOCK_MONOTONIC); }
