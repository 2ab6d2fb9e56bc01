// How a team counts the threads inside its ring writes: each thread in an entry of its own,
// taken again once its thread has ended, or in striped counters; either way a ring given up
// under its writers is freed once they have left it.
#include <OS.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kernel/RingInside.h"
#include "support/SelfMemory.h"

namespace {

using wisp_test::AddressSpaceBesideRingsKilobytes;
using wisp_test::MappedRings;

status_t WriteSmall(port_id port, int32 index) {
    return write_port_etc(port, 'insd', &index, sizeof(index), B_TIMEOUT, 1);
}

// Many more threads than the table has entries, one after another, each writing and ending:
// every one finds an entry, the ones of ended threads.
TEST(RingInsideTest, EndedThreadsLeaveTheirEntriesToLaterThreads) {
    port_id port = create_port(100, "entries");
    ASSERT_GT(port, 0);
    int withEntry = 0;
    constexpr int kThreads = 800;
    for (int t = 0; t < kThreads; t++) {
        bool own = false;
        std::thread([&] {
            WriteSmall(port, t);
            own = wisp_kernel::HasOwnInsideEntry();
        }).join();
        if (t == 0 && !own) GTEST_SKIP() << "the kernel gives no membarrier: stripes only";
        withEntry += own;
    }
    EXPECT_EQ(withEntry, kThreads);
    EXPECT_EQ(delete_port(port), B_OK);
}

// With the stripes alone (as without membarrier), ports deleted under their writers again and
// again: no writer faults, and the rings given up are unmapped rather than kept for ever.
TEST(RingInsideTest, StripesAloneStillFreeGivenUpRings) {
    struct StripesOnly {
        StripesOnly() { wisp_kernel::UseInsideStripesOnly(true); }
        ~StripesOnly() { wisp_kernel::UseInsideStripesOnly(false); }
    } stripesOnly;
    long before = 0;
    for (int round = 0; round < 30; round++) {
        port_id port = create_port(100, "stripes");
        ASSERT_GT(port, 0);
        std::atomic<bool> closed{false};
        std::atomic<int> ownEntries{0};
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; t++) {
            writers.emplace_back([&, t] {
                for (int i = 0;; i++) {
                    bool wasClosed = closed.load();
                    if (WriteSmall(port, t * 1000000 + i) == B_BAD_PORT_ID && wasClosed) break;
                }
                ownEntries += wisp_kernel::HasOwnInsideEntry();
            });
        }
        snooze(2000);
        ASSERT_EQ(delete_port(port), B_OK);
        closed = true;
        for (std::thread& writer : writers) writer.join();
        EXPECT_EQ(ownEntries.load(), 0);
        EXPECT_LE(MappedRings(), 1 + 16) << "after port " << round;
        if (round == 9) before = AddressSpaceBesideRingsKilobytes();
    }
#if !defined(__SANITIZE_THREAD__)
    // The rings still mapped are bounded by their count above; nothing else may grow (given-up
    // rings covered rather than unmapped, 18 MiB each, would). (ThreadSanitizer's bookkeeping of
    // the threads grows the address space on its own.)
    EXPECT_LT(AddressSpaceBesideRingsKilobytes() - before, 64 * 1024);
#else
    (void)before;
#endif
}

}  // namespace
