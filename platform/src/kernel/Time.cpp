// The wall clock and the monotonic clock in microseconds.
#include <OS.h>

#include <time.h>

namespace {
bigtime_t MicrosecondsOf(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
}  // namespace

bigtime_t real_time_clock_usecs(void) { return MicrosecondsOf(CLOCK_REALTIME); }

uint32 real_time_clock(void) {
    return static_cast<uint32>(MicrosecondsOf(CLOCK_REALTIME) / 1000000);
}

bigtime_t system_time(void) { return MicrosecondsOf(CLOCK_MONOTONIC); }
