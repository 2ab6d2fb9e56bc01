// The end of a blocking port call, from its flags and timeout.
#ifndef PLATFORM_KERNEL_DEADLINE_H
#define PLATFORM_KERNEL_DEADLINE_H

#include <OS.h>

#include <time.h>

namespace wisp_kernel {

class Deadline {
public:
    // B_RELATIVE_TIMEOUT (B_TIMEOUT): `timeout` microseconds from now, 0 or less meaning "do
    // not wait"; B_ABSOLUTE_TIMEOUT: the system_time() at which to give up; neither, or
    // B_INFINITE_TIMEOUT: wait for as long as it takes.
    Deadline(uint32 flags, bigtime_t timeout) {
        if (flags & B_ABSOLUTE_TIMEOUT) {
            fForever = timeout == B_INFINITE_TIMEOUT;
            fEnd = timeout;
        } else if (flags & B_RELATIVE_TIMEOUT) {
            fForever = timeout == B_INFINITE_TIMEOUT;
            fImmediate = timeout <= 0;
            bigtime_t now = system_time();
            fEnd = timeout > B_INFINITE_TIMEOUT - now ? B_INFINITE_TIMEOUT : now + timeout;
        } else {
            fForever = true;
        }
    }

    bool Forever() const { return fForever; }
    bool Expired() const { return !fForever && (fImmediate || system_time() >= fEnd); }

    // The time left, as ppoll and epoll_pwait2 want it; NULL when there is no end.
    const timespec* Remaining(timespec* left) const {
        if (fForever) return nullptr;
        bigtime_t rest = fImmediate ? 0 : fEnd - system_time();
        if (rest < 0) rest = 0;
        left->tv_sec = static_cast<time_t>(rest / 1000000);
        left->tv_nsec = static_cast<long>(rest % 1000000) * 1000;
        return left;
    }

    // What a call that ran out of time returns: B_WOULD_BLOCK when it was not to wait at all.
    status_t TimeoutStatus() const { return fImmediate ? B_WOULD_BLOCK : B_TIMED_OUT; }

private:
    bool fForever = false;
    bool fImmediate = false;
    bigtime_t fEnd = 0;
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_DEADLINE_H
