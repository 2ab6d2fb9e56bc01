// The ring of a port against what any process of the user can do to it, and against the
// writer's own team: garbage in the shared words, the port closed while threads write,
// writers killed mid-write, viewers killed again and again, memory that cannot be backed.
#include <OS.h>
#include <WispNamespace.h>
#include <WispPorts.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Process.h"
#include "support/SelfMemory.h"

namespace {

using wisp_test::AddressSpaceBesideRingsKilobytes;
using wisp_test::MappedRings;
using wisp_test::RunInChild;

// The ring header's words: its lane count, and each lane's reservation word and reader's
// position (lane i's at these offsets + 128 i).
constexpr size_t kLaneCountOffset = 28;
constexpr size_t kReservedOffset = 2368;
constexpr size_t kReleasedOffset = 2432;
constexpr size_t kLaneStride = 128;
constexpr size_t kHeaderSize = 4096;

std::string RingObjectName(port_id port) {
    return "/wisp-" + std::to_string(geteuid()) + "-" + wisp_namespace() + "#port-" +
           std::to_string(port);
}

// A second mapping of a port's ring, as another process of the user would make it.
struct ForeignMapping {
    explicit ForeignMapping(port_id port) {
        int fd = shm_open(RingObjectName(port).c_str(), O_RDWR, 0);
        struct stat status;
        if (fd < 0 || fstat(fd, &status) != 0) return;
        size = static_cast<size_t>(status.st_size);
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped != MAP_FAILED) base = static_cast<char*>(mapped);
    }
    ~ForeignMapping() {
        if (base != nullptr) munmap(base, size);
    }
    uint64_t* Word(size_t offset) const { return reinterpret_cast<uint64_t*>(base + offset); }
    uint32_t Lanes() const { return *reinterpret_cast<uint32_t*>(base + kLaneCountOffset); }
    // Where the control word and the cell at the first lane's reader position are: one word
    // of 8 bytes and one cell of 64 per cell, after the header, the first lane's first.
    uint64_t Position() const { return *Word(kReleasedOffset); }
    size_t CellCount() const { return (size - kHeaderSize) / 72; }
    size_t ControlWordOffset() const { return kHeaderSize + 8 * Position(); }
    size_t CellOffset() const { return kHeaderSize + 8 * CellCount() + 64 * Position(); }

    char* base = nullptr;
    size_t size = 0;
};

wisp_port_stats Stats(port_id port) {
    wisp_port_stats stats = {};
    EXPECT_EQ(wisp_get_port_stats(port, &stats), B_OK);
    return stats;
}

double ThreadCpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads until the port has been quiet for `quiet`; the number of messages.
int ReadAll(port_id port, bigtime_t quiet) {
    std::vector<char> buffer(1 << 16);
    int count = 0;
    int32 code;
    while (read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, quiet) >=
           0) {
        count++;
    }
    return count;
}

status_t WriteSmall(port_id port, int32 index) {
    return write_port_etc(port, 'host', &index, sizeof(index), B_TIMEOUT, 1);
}

// What another process writes into the ring, each case with whether the ring is still usable
// by writers afterwards (a header whose layout words change means the ring is closed).
struct Corruption {
    const char* what;
    void (*apply)(const ForeignMapping& ring);
    bool ringStaysUsable;
};

const Corruption kCorruptions[] = {
    {"a reservation word no writer leaves",
     [](const ForeignMapping& ring) { *ring.Word(kReservedOffset) = 0xdeadbeefdeadbeefull; }, true},
    {"a published word whose length is not the message's",
     [](const ForeignMapping& ring) {
         // The cell at the reader's position: published (at lap 0) with 5 cells, its size word
         // saying 1000 bytes; the reservation word still says nothing more was reserved.
         *ring.Word(ring.ControlWordOffset()) = (uint64_t{2} << 22) | 5;
         uint32_t size = 1000;
         memcpy(ring.base + ring.CellOffset() + 12, &size, 4);
     },
     true},
    {"a published word longer than the ring",
     [](const ForeignMapping& ring) {
         *ring.Word(ring.ControlWordOffset()) = (uint64_t{2} << 22) | 0x3fffff;
     },
     true},
    {"every lane's reservation word and reader's position forged",
     [](const ForeignMapping& ring) {
         std::mt19937_64 random(7);
         for (uint32_t lane = 0; lane < ring.Lanes() && lane < 8; lane++) {
             *ring.Word(kReservedOffset + kLaneStride * lane) = random();
             *ring.Word(kReleasedOffset + kLaneStride * lane) = random();
         }
     },
     true},
    {"random bytes over the whole header",
     [](const ForeignMapping& ring) {
         std::mt19937_64 random(42);
         for (size_t i = 0; i < kHeaderSize; i += 8) *ring.Word(i) = random();
     },
     false},
};

// After any of these the reader neither crashes nor spins: it sleeps through a second of
// nothing, its counters stay sane, and (unless the header itself is gone) every later message
// is delivered.
TEST(RingGarbageTest, ReaderResynchronisesAndNeverSpins) {
    for (const Corruption& corruption : kCorruptions) {
        SCOPED_TRACE(corruption.what);
        port_id port = create_port(100, "garbage");
        ASSERT_GT(port, 0);
        ASSERT_EQ(WriteSmall(port, 0), B_OK);
        ASSERT_EQ(ReadAll(port, 10000), 1);
        {
            ForeignMapping ring(port);
            ASSERT_NE(ring.base, nullptr);
            corruption.apply(ring);
        }
        double cpuBefore = ThreadCpuSeconds();
        bigtime_t start = system_time();
        ReadAll(port, 1000000);
        double cpu = ThreadCpuSeconds() - cpuBefore;
        double wall = static_cast<double>(system_time() - start) / 1e6;
        printf("%s: the reader used %.3f s of CPU in %.3f s of waiting\n", corruption.what, cpu,
               wall);
        // A reader that spins uses the whole second; one that sleeps, next to nothing.
        EXPECT_LT(cpu, wall / 4);
        // From 20 threads alive at once, which take lanes of their own while there are, then
        // share them: every lane is written again.
        std::atomic<int> delivered{0};
        std::atomic<int> written{0};
        std::vector<std::thread> writers;
        for (int i = 1; i <= 20; i++) {
            writers.emplace_back([&delivered, &written, port, i] {
                delivered += WriteSmall(port, i) == B_OK;
                written++;
                while (written.load() < 20) std::this_thread::yield();
            });
        }
        for (std::thread& writer : writers) writer.join();
        int read = ReadAll(port, 100000);
        if (corruption.ringStaysUsable) {
            EXPECT_EQ(delivered, 20);
            EXPECT_EQ(read, 20);
        } else {
            EXPECT_EQ(read, delivered);
        }
        wisp_port_stats stats = Stats(port);
        EXPECT_GE(stats.dropped, 0);
        EXPECT_GE(stats.abandoned, 0);
        EXPECT_EQ(delete_port(port), B_OK);
    }
}

// Another process changes the ring's cell count or lane count while threads of this team write
// into it: the writers keep the geometry they checked when they mapped the ring, take the
// change for the ring's end and fail their writes; none reaches outside the ring.
TEST(RingGarbageTest, CellCountChangedUnderWritingThreadsClosesTheRing) {
    constexpr size_t kCellCountOffset = 12;
    struct Forgery {
        size_t offset;
        uint32_t value;
    };
    const Forgery forgeries[] = {
        {kCellCountOffset, 0u},          {kCellCountOffset, 1u},
        {kCellCountOffset, 3u},          {kCellCountOffset, 1u << 30},
        {kCellCountOffset, 0xffffffffu}, {kLaneCountOffset, 0u},
        {kLaneCountOffset, 3u},          {kLaneCountOffset, 16u},
        {kLaneCountOffset, 0xffffffffu},
    };
    for (const Forgery& forgery : forgeries) {
        const uint32_t forged = forgery.value;
        SCOPED_TRACE((forgery.offset == kCellCountOffset ? "cell count " : "lane count ") +
                     std::to_string(forged));
        port_id port = create_port(100, "cell count");
        ASSERT_GT(port, 0);
        std::atomic<bool> changed{false};
        std::atomic<int> writing{0};
        std::atomic<int> refusedAfter{0};
        // Bounded, so that a writer that never sees the change fails the test, not hangs it.
        const bigtime_t giveUpAt = system_time() + 20000000;
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; t++) {
            writers.emplace_back([&, t] {
                // Into the ring first: a writer whose first write came after the change would
                // find no ring of ours and rightly use the socket.
                while (WriteSmall(port, t * 1000000) != B_OK && system_time() < giveUpAt) {
                }
                writing++;
                for (int i = 1; refusedAfter.load() < 1000 && system_time() < giveUpAt; i++) {
                    bool wasChanged = changed.load();
                    if (WriteSmall(port, t * 1000000 + i) == B_BAD_PORT_ID && wasChanged) {
                        refusedAfter++;
                    }
                }
            });
        }
        while (writing.load() < 4 && system_time() < giveUpAt) snooze(1000);
        snooze(5000);  // the writers are under way
        {
            ForeignMapping ring(port);
            ASSERT_NE(ring.base, nullptr);
            memcpy(ring.base + forgery.offset, &forged, sizeof(forged));
        }
        changed = true;
        for (std::thread& writer : writers) writer.join();
        EXPECT_GE(refusedAfter.load(), 1000);
        ReadAll(port, 20000);
        EXPECT_EQ(delete_port(port), B_OK);
    }
}

// The port closed by one thread of the team while others write to it: every writer finishes or
// fails its write, none faults, and the rings given up are unmapped rather than kept, however
// many ports come and go.
TEST(RingCloseTest, DeletingThePortWhileThreadsWriteIsSafeAndKeepsNoMapping) {
    long before = 0;
    for (int round = 0; round < 60; round++) {
        port_id port = create_port(100, "closing");
        ASSERT_GT(port, 0);
        std::atomic<bool> closed{false};
        std::atomic<int> failedAfterClose{0};
        std::vector<std::thread> writers;
        for (int t = 0; t < 6; t++) {
            writers.emplace_back([&, port, t] {
                for (int i = 0;; i++) {
                    bool wasClosed = closed.load();
                    status_t status = WriteSmall(port, t * 1000000 + i);
                    if (wasClosed && status == B_BAD_PORT_ID && ++failedAfterClose > 0) return;
                }
            });
        }
        snooze(2000);
        ASSERT_GE(MappedRings(), 1);  // the open port's ring, so the count below can tell
        ASSERT_EQ(delete_port(port), B_OK);
        closed = true;
        for (std::thread& writer : writers) writer.join();
        EXPECT_GE(failedAfterClose.load(), 6);
        // Given-up rings are unmapped once no writer is inside them, at the team's next
        // claim of a ring; at most 16 wait for that. Kept for ever, they would be 60 here.
        EXPECT_LE(MappedRings(), 1 + 16) << "after port " << round;
        if (round == 9) before = AddressSpaceBesideRingsKilobytes();
    }
    long after = AddressSpaceBesideRingsKilobytes();
    printf("address space beside the rings after the 10th port: %ld kB, after the 60th: %ld kB\n",
           before, after);
#if !defined(__SANITIZE_THREAD__)
    // The rings still mapped are bounded by their count above (up to 16 of 18 MiB wait for a
    // claim, more of them under load); what else the team maps must not grow. (ThreadSanitizer's
    // own bookkeeping of the 360 threads grows it by about 100 MiB: the mapping count holds
    // there.)
    EXPECT_LT(after - before, 64 * 1024);
#endif
}

// Viewers killed one after another under a running application: the application keeps at most
// a few of their rings mapped, and their socket files and rings do not stay behind.
TEST(RingCloseTest, ViewersKilledAgainAndAgainLeaveNeitherMappingsNorFiles) {
    std::vector<port_id> crashed;
    for (int restart = 0; restart < 60; restart++) {
        wisp_test::ProcessResult result =
            wisp_test::RunProgram({wisp_test::TestProgram("crashing_reader")});
        ASSERT_EQ(result.signal, SIGKILL);
        port_id port = static_cast<port_id>(atoi(result.output.c_str()));
        ASSERT_GT(port, 0);
        crashed.push_back(port);
        // The ring is there, its reader is not. (Another test's create_port, in any namespace
        // of the user, may have removed the ring already: the write then fails.)
        WriteSmall(port, restart);
        EXPECT_LE(MappedRings(), 2) << "after restart " << restart;
    }
    // The sockets a moment old that refuse are taken for dead readers' by the next port made.
    snooze(2100000);
    port_id fresh = create_port(10, "after the restarts");
    ASSERT_GT(fresh, 0);
    int left = 0;
    for (port_id port : crashed) {
        struct stat status;
        std::string socket =
            std::string(wisp_runtime_directory()) + "/port-" + std::to_string(port);
        left += stat(socket.c_str(), &status) == 0;
        left += stat(("/dev/shm" + RingObjectName(port)).c_str(), &status) == 0;
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(delete_port(fresh), B_OK);
}

// Writers killed in the middle of their writes, one after another: the reader steps over all
// of their reservations after about one wait, not one wait each.
TEST(RingDeadWritersTest, AnyNumberOfKilledWritersCostsOneStall) {
    constexpr int kKilled = 15;
    port_id port = create_port(100, "dead writers");
    ASSERT_GT(port, 0);
    for (int i = 0; i < kKilled; i++) {
        ASSERT_EQ(WriteSmall(port, i), B_OK);
        int result = RunInChild([port] {
            if (wisp_reserve_port_message(port, 'host', 100) != B_OK) return 1;
            kill(getpid(), SIGKILL);
            return 2;
        });
        ASSERT_EQ(result, -1);
    }
    ASSERT_EQ(WriteSmall(port, kKilled), B_OK);
    bigtime_t start = system_time();
    EXPECT_EQ(ReadAll(port, 3000000), kKilled + 1);
    // The 3 s of quiet that end the reading are not part of the stall.
    double stall = static_cast<double>(system_time() - start - 3000000) / 1e6;
    printf("%d killed writers stalled the reader %.2f s in all\n", kKilled, stall);
    wisp_port_stats stats = Stats(port);
    EXPECT_EQ(stats.abandoned, kKilled);
    // One wait (a second) for all of them, not one per writer.
    EXPECT_EQ(stats.waits, 1);
    EXPECT_EQ(delete_port(port), B_OK);
}

// Shared memory that the file system cannot back (here: a file size limit of 0, which fails
// the reservation as a full /dev/shm does) is never fatal: the area is not made, the port has
// no ring and says why, and messages go through the socket.
TEST(RingBackingTest, MemoryThatCannotBeBackedLeavesTheSocket) {
    int result = RunInChild([] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit none = {0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return 1;
        void* address = nullptr;
        if (create_area("unbacked", &address, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK,
                        B_READ_AREA | B_WRITE_AREA) >= 0) {
            return 2;
        }
        port_id port = create_port(10, "unbacked");
        if (port < 0) return 3;
        wisp_port_stats stats = {};
        if (wisp_get_port_stats(port, &stats) != B_OK || stats.has_ring) return 4;
        char problem[512];
        if (wisp_get_port_ring_problem(port, problem, sizeof(problem)) != B_OK) return 5;
        printf("%s\n", problem);
        std::string text = problem;
        if (text.find("16 MiB ring") == std::string::npos ||
            text.find(" 18878464 bytes ") == std::string::npos ||
            text.find("/dev/shm" + RingObjectName(port)) == std::string::npos ||
            text.find(strerror(EFBIG)) == std::string::npos) {
            return 6;
        }
        if (WriteSmall(port, 1) != B_OK || ReadAll(port, 100000) != 1) return 7;
        return delete_port(port) == B_OK ? 0 : 8;
    });
    EXPECT_EQ(result, 0);
    // A port that has its ring has no problem to tell.
    port_id port = create_port(10, "backed");
    ASSERT_GT(port, 0);
    char problem[64];
    EXPECT_EQ(wisp_get_port_ring_problem(port, problem, sizeof(problem)), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(delete_port(port), B_OK);
}

}  // namespace
