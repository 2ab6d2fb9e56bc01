// Who is inside a ring write: what lets a ring that was given up be unmapped once no thread of
// the team can still be writing into it.
//
// Each thread counts itself in an entry of its own of a fixed table, with a plain load and
// store and only a compiler barrier before it loads the ring: the side that gives a ring up
// makes it unreachable first, then has the kernel run a full barrier on every thread of the
// team (membarrier), and only then reads the entries. A thread without an entry (the table is
// full, or the kernel has no such barrier, or a signal handler interrupted the thread while it
// took its entry) counts itself in a striped counter with locked read-modify-writes instead.
#ifndef PLATFORM_KERNEL_RING_INSIDE_H
#define PLATFORM_KERNEL_RING_INSIDE_H

#include <SupportDefs.h>

#include <atomic>

namespace wisp_kernel {

// The entry of the calling thread, null while it has none. Written only by the thread itself
// (and by a signal handler that interrupts it).
extern __thread std::atomic<uint32>* tOwnInside
    __attribute__((tls_model("initial-exec"), visibility("hidden")));

// How a thread entered: the counter to leave, and whether it is its own.
struct InsideMark {
    std::atomic<uint32>* counter;
    bool own;
};

// The first write of a thread, and every write of a thread without an entry.
InsideMark EnterRingWriteSlow();

// Counts the calling thread inside a ring write: before it loads the ring it will write into.
// Safe in a signal handler: one that interrupts the thread between its load and its store
// leaves the count as it found it before it returns.
inline InsideMark EnterRingWrite() {
    std::atomic<uint32>* own = tOwnInside;
    if (__builtin_expect(own == nullptr, 0)) return EnterRingWriteSlow();
    own->store(own->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    // The store must not be moved after the load of the ring by the compiler; the processor's
    // reordering of the two is undone by the barrier that the retiring side has the kernel run
    // on this thread.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return {own, true};
}

// After the thread's last access to the ring it entered.
inline void LeaveRingWrite(InsideMark mark) {
    if (__builtin_expect(mark.own, 1)) {
        mark.counter->store(mark.counter->load(std::memory_order_relaxed) - 1,
                            std::memory_order_release);
    } else {
        mark.counter->fetch_sub(1, std::memory_order_release);
    }
}

// Whether no thread is inside a ring write now. Called after the rings to free were made
// unreachable: a thread that enters later cannot reach them. Waits a bounded while for threads
// inside, then gives up (false). Not on any write path: makes a system call.
bool NoWriterInside();

// In the child of fork(): only the forking thread is left; its own count stays as it was.
void ResetRingInsideInChild();

// For tests: while `only`, threads that have no entry yet count themselves in the stripes, as
// they do when the kernel has no barrier to give.
void UseInsideStripesOnly(bool only);

// For tests: whether the calling thread counts itself in an entry of its own.
bool HasOwnInsideEntry();

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_RING_INSIDE_H
