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
    // B_INFINITE_TIMEOUT: wait for as long as it takes. A relative end is fixed when it is
    // first asked for, not here: a call that never has to wait (a write that finds room, a
    // read that finds a message) then reads no clock, which costs more than the call itself.
    Deadline(uint32 flags, bigtime_t timeout) {
        if (flags & B_ABSOLUTE_TIMEOUT) {
            fForever = timeout == B_INFINITE_TIMEOUT;
            fEnd = timeout;
        } else if (flags & B_RELATIVE_TIMEOUT) {
            fForever = timeout == B_INFINITE_TIMEOUT;
            fImmediate = timeout <= 0;
            fRelative = !fForever && !fImmediate;
            fTimeout = timeout;
        } else {
            fForever = true;
        }
    }

    bool Forever() const { return fForever; }
    bool Expired() const { return !fForever && (fImmediate || system_time() >= End()); }

    // The time left, as ppoll and epoll_pwait2 want it; NULL when there is no end.
    const timespec* Remaining(timespec* left) const {
        if (fForever) return nullptr;
        bigtime_t rest = fImmediate ? 0 : End() - system_time();
        if (rest < 0) rest = 0;
        left->tv_sec = static_cast<time_t>(rest / 1000000);
        left->tv_nsec = static_cast<long>(rest % 1000000) * 1000;
        return left;
    }

    // What a call that ran out of time returns: B_WOULD_BLOCK when it was not to wait at all.
    status_t TimeoutStatus() const { return fImmediate ? B_WOULD_BLOCK : B_TIMED_OUT; }

private:
    bigtime_t End() const {
        if (fRelative) {
            bigtime_t now = system_time();
            fEnd = fTimeout > B_INFINITE_TIMEOUT - now ? B_INFINITE_TIMEOUT : now + fTimeout;
            fRelative = false;
        }
        return fEnd;
    }

    bool fForever = false;
    bool fImmediate = false;
    mutable bool fRelative = false;  // the end is still to be fixed from fTimeout
    bigtime_t fTimeout = 0;
    mutable bigtime_t fEnd = 0;
};

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_DEADLINE_H
