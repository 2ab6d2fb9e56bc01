// The threads inside ring writes: each thread's own entry when the kernel offers the barrier
// that makes them safe to read, striped counters otherwise.
#include "kernel/RingInside.h"

#include <OS.h>
#include <errno.h>
#include <linux/membarrier.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

#include "kernel/ThreadCache.h"

namespace wisp_kernel {

__attribute__((tls_model("initial-exec"))) __thread std::atomic<uint32>* tOwnInside = nullptr;

namespace {
// Threads that may count themselves in an entry of their own at once; the ones beyond count
// in the stripes. Entries of threads that have ended are taken again.
constexpr int kEntryCount = 256;
// Threads without an entry are counted by stripes of thread ids, each on its own cache line,
// so that threads on different cores do not share the counter.
constexpr int kStripeCount = 64;
// Loads of a count before the rings are left for a later look to free.
constexpr int kPatience = 4096;

// Written by its holder on every ring write: a cache line of its own.
struct alignas(64) Entry {
    std::atomic<thread_id> holder{0};  // 0: free
    std::atomic<uint32> inside{0};
};

struct alignas(64) Stripe {
    std::atomic<uint32> inside{0};
};

// Whether the barrier was asked for and given, decided once by the first thread to need it.
enum Barrier : int32 { kUnknown, kDeciding, kGiven, kMissing };

Entry gEntries[kEntryCount];
Stripe gStripes[kStripeCount];
// Sequentially consistent, as is the writers' load of a ring: a side that gives a ring up and
// then sees no barrier given yet cannot miss a writer that counts itself in an entry.
std::atomic<int32> gBarrier{kUnknown};
std::atomic<bool> gEntriesOpen{true};
// The table had no entry for this thread (or never will): it counts in the stripes.
__attribute__((tls_model("initial-exec"))) __thread bool tNoEntry = false;

long Membarrier(int command) {
    int saved = errno;
    long result = syscall(SYS_membarrier, command, 0, 0);
    errno = saved;
    return result;
}

// Refused (seccomp), unknown (an older kernel) or missing: a barrier that fails once is never
// asked for again. The trial run proves it is allowed, not only known.
Barrier DecideBarrier() {
    long commands = Membarrier(MEMBARRIER_CMD_QUERY);
    bool given = commands >= 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0 &&
                 Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0 &&
                 Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0;
    return given ? kGiven : kMissing;
}

Barrier CurrentBarrier() {
    int32 state = gBarrier.load(std::memory_order_seq_cst);
    if (state != kUnknown) return static_cast<Barrier>(state);
    if (!gBarrier.compare_exchange_strong(state, kDeciding, std::memory_order_seq_cst)) {
        return static_cast<Barrier>(state);
    }
    Barrier decided = DecideBarrier();
    gBarrier.store(decided, std::memory_order_seq_cst);
    return decided;
}

// A free entry, or one whose thread has ended, made the calling thread's. False while the
// barrier is being decided (another thread, or the one this handler interrupted), and for
// good once there is no barrier or no entry.
bool TakeEntry() {
    if (tNoEntry || !gEntriesOpen.load(std::memory_order_relaxed)) return false;
    switch (CurrentBarrier()) {
        case kGiven:
            break;
        case kMissing:
            tNoEntry = true;
            return false;
        default:
            return false;
    }
    // A free entry first; only then the entries of threads that may have ended, each asked
    // with a system call: a team of many living threads costs a new thread no call at all.
    for (bool askHolder : {false, true}) {
        for (Entry& entry : gEntries) {
            if (TakeForCallingThread(&entry.holder, askHolder)) {
                // An ended thread is inside nothing, whatever its count says.
                entry.inside.store(0, std::memory_order_relaxed);
                tOwnInside = &entry.inside;
                return true;
            }
        }
    }
    tNoEntry = true;
    return false;
}

// Loads a count until it is 0, a bounded number of times.
bool Drained(const std::atomic<uint32>& count) {
    for (int looks = 0; count.load(std::memory_order_acquire) != 0; looks++) {
        if (looks == kPatience) return false;
    }
    return true;
}

// A full barrier on every running thread of the team: after it, every entry's count stored
// before that thread's load of a ring is visible here. A team made by fork() whose kernel did
// not keep the registration registers again.
bool RunBarrier() {
    if (Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0) return true;
    return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0 &&
           Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) == 0;
}
}  // namespace

InsideMark EnterRingWriteSlow() {
    if (TakeEntry()) return EnterRingWrite();
    Stripe& stripe = gStripes[static_cast<uint32>(CurrentThread()) % kStripeCount];
    stripe.inside.fetch_add(1, std::memory_order_seq_cst);
    return {&stripe.inside, false};
}

bool NoWriterInside() {
    if (gBarrier.load(std::memory_order_seq_cst) == kGiven) {
        if (!RunBarrier()) return false;
        for (const Entry& entry : gEntries) {
            if (!Drained(entry.inside)) return false;
        }
    }
    // A thread that enters after its stripe was looked at finds the rings unreachable.
    for (const Stripe& stripe : gStripes) {
        if (!Drained(stripe.inside)) return false;
    }
    return true;
}

void ResetRingInsideInChild() {
    std::atomic<uint32>* own = tOwnInside;
    auto self = static_cast<thread_id>(syscall(SYS_gettid));
    for (Entry& entry : gEntries) {
        if (&entry.inside == own) {
            entry.holder.store(self, std::memory_order_relaxed);  // its id in the child
            continue;
        }
        entry.holder.store(0, std::memory_order_relaxed);
        entry.inside.store(0, std::memory_order_relaxed);
    }
    // The threads that were inside writes are not in the child.
    for (Stripe& stripe : gStripes) stripe.inside.store(0, std::memory_order_relaxed);
}

void UseInsideStripesOnly(bool only) { gEntriesOpen.store(!only, std::memory_order_relaxed); }

bool HasOwnInsideEntry() { return tOwnInside != nullptr; }

}  // namespace wisp_kernel
