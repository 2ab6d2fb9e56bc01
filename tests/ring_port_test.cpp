// The ring of a port: writers in several processes and threads, a writer that dies in the
// middle of a message, a full ring, foreign objects under the ring's name, and the accounting
// that holds whatever happens: every message sent is received, dropped or abandoned.
#include <OS.h>
#include <WispNamespace.h>
#include <WispPorts.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Process.h"

namespace {

using wisp_test::RunInChild;

constexpr bigtime_t kPatience = 10000000;

// Why the tests that fork writers from this multi-threaded process (the port's relay thread
// runs) are skipped under AddressSanitizer: its allocator (gcc 12's) does not hold its locks
// across fork(), so a child can hang in its first malloc, inside the sanitizer, whatever the
// code under test does (seen here as timeouts under load). The plain and the ThreadSanitizer
// builds run them.
[[maybe_unused]] constexpr const char* kForkUnderAsan =
    "fork() of a multi-threaded process is not safe under this AddressSanitizer";

// The payload of a test message: who wrote it and its number in that writer's order.
struct Stamp {
    int32 writer;
    int32 index;
};

status_t WriteStamp(port_id port, int32 writer, int32 index, size_t size = sizeof(Stamp)) {
    std::vector<char> bytes(size < sizeof(Stamp) ? sizeof(Stamp) : size, 'p');
    Stamp stamp = {writer, index};
    memcpy(bytes.data(), &stamp, sizeof(stamp));
    return write_port_etc(port, 'ring', bytes.data(), bytes.size(), B_TIMEOUT, 1);
}

wisp_port_stats Stats(port_id port) {
    wisp_port_stats stats = {};
    EXPECT_EQ(wisp_get_port_stats(port, &stats), B_OK);
    return stats;
}

// Counters that forked writers share with the test.
struct WriterCounts {
    std::atomic<int64> sent;
    std::atomic<int64> refused;
};

WriterCounts* SharedCounts() {
    void* memory = mmap(nullptr, sizeof(WriterCounts), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : new (memory) WriterCounts{{0}, {0}};
}

// What a reader saw: how many messages, and the next index expected of each writer.
struct Reception {
    int32 count = 0;
    std::map<int32, int32> next;
};

// Reads until the port stays quiet for quietTime, checking that no writer's messages come out
// of order or twice (they may be lost, never reordered).
void ReceiveAll(port_id port, Reception* reception, bigtime_t quietTime = 500000) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        int32 code = 0;
        ssize_t size =
            read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, quietTime);
        if (size < 0) {
            EXPECT_EQ(size, B_TIMED_OUT);
            return;
        }
        Stamp stamp;
        ASSERT_GE(size, static_cast<ssize_t>(sizeof(stamp)));
        EXPECT_EQ(code, 'ring');
        memcpy(&stamp, buffer.data(), sizeof(stamp));
        int32& expected = reception->next[stamp.writer];
        EXPECT_GE(stamp.index, expected) << "writer " << stamp.writer;
        expected = stamp.index + 1;
        reception->count++;
    }
}

int32 ReceiveCount(port_id port, bigtime_t quietTime = 500000) {
    Reception reception;
    ReceiveAll(port, &reception, quietTime);
    return reception.count;
}

// Where the shared memory object of a port's ring is seen in the file system.
std::string RingObjectPath(port_id port) {
    return "/dev/shm/wisp-" + std::to_string(geteuid()) + "-" + wisp_namespace() + "#port-" +
           std::to_string(port);
}

class RingPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        fPort = create_port(100, "ring test");
        ASSERT_GT(fPort, 0);
        ASSERT_TRUE(Stats(fPort).has_ring);
    }
    void TearDown() override {
        if (fPort > 0) delete_port(fPort);
    }
    std::string ObjectPath() const { return RingObjectPath(fPort); }

    port_id fPort = -1;
};

TEST_F(RingPortTest, WritersInSeveralProcessesAreAllAccountedFor) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << kForkUnderAsan;
#endif
    constexpr int kWriters = 4;
    constexpr int kEach = 20000;
    // Large enough messages that a busy reader lets the ring run full now and then.
    constexpr size_t kSize = 1500;
    WriterCounts* counts = SharedCounts();
    ASSERT_NE(counts, nullptr);
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; w++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < kEach; i++) {
                status_t status = WriteStamp(fPort, w, i, kSize);
                if (status == B_OK) {
                    counts->sent++;
                } else if (status == B_TIMED_OUT || status == B_WOULD_BLOCK) {
                    counts->refused++;
                } else {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    Reception received;
    ReceiveAll(fPort, &received);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ReceiveAll(fPort, &received, 100000);
    wisp_port_stats stats = Stats(fPort);
    EXPECT_EQ(counts->sent + counts->refused, kWriters * kEach);
    EXPECT_EQ(received.count, counts->sent.load());
    EXPECT_EQ(stats.dropped, counts->refused.load());
    EXPECT_EQ(stats.abandoned, 0);
}

TEST_F(RingPortTest, ThreadsWriteWhileTheReaderReads) {
    constexpr int kThreads = 6;
    constexpr int kEach = 5000;
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; t++) {
        writers.emplace_back([this, t, &refused] {
            for (int i = 0; i < kEach; i++) {
                status_t status = WriteStamp(fPort, t, i, 64 + (i % 7) * 100);
                if (status != B_OK) refused++;
            }
        });
    }
    Reception received;
    ReceiveAll(fPort, &received, 300000);
    for (std::thread& writer : writers) writer.join();
    ReceiveAll(fPort, &received, 100000);
    EXPECT_EQ(received.count + refused.load(), kThreads * kEach);
    EXPECT_EQ(Stats(fPort).dropped, refused.load());
}

// A writer that dies with its reservation unpublished: the reader waits for it a while, then
// steps over it and counts it, and every message around it still arrives.
TEST_F(RingPortTest, WriterKilledInTheMiddleOfAMessageIsSteppedOver) {
    struct Case {
        const char* what;
        int before;  // messages written before the dying writer reserves
        int after;   // messages written after it
    };
    const Case cases[] = {
        {"the last reservation", 3, 0},
        {"followed by other writers", 3, 5},
        {"the first reservation", 0, 2},
    };
    int32 writer = 0;
    int64 abandoned = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        for (int i = 0; i < test.before; i++) ASSERT_EQ(WriteStamp(fPort, writer, i), B_OK);
        int result = RunInChild([this] {
            if (wisp_reserve_port_message(fPort, 'ring', 200) != B_OK) return 1;
            kill(getpid(), SIGKILL);
            return 2;
        });
        EXPECT_EQ(result, -1);  // killed
        for (int i = 0; i < test.after; i++) {
            ASSERT_EQ(WriteStamp(fPort, writer, test.before + i), B_OK);
        }
        bigtime_t start = system_time();
        EXPECT_EQ(ReceiveCount(fPort, 1500000), test.before + test.after);
        EXPECT_EQ(Stats(fPort).abandoned, ++abandoned);
        EXPECT_LT(system_time() - start, kPatience);
        // The ring goes on as before.
        ASSERT_EQ(WriteStamp(fPort, writer, 1000), B_OK);
        EXPECT_EQ(ReceiveCount(fPort, 100000), 1);
        writer++;
    }
    EXPECT_EQ(Stats(fPort).dropped, 0);
}

TEST_F(RingPortTest, FullRingDropsAndCountsWithoutWaiting) {
    const std::string payload(60000, 'f');
    int written = 0;
    status_t status = B_OK;
    for (; written < 100000; written++) {
        status = write_port_etc(fPort, 1, payload.data(), payload.size(), B_TIMEOUT, 1);
        if (status != B_OK) break;
    }
    EXPECT_TRUE(status == B_TIMED_OUT || status == B_WOULD_BLOCK) << status;
    // One thread fills its lane, an equal share of the 16 MiB ring: 938 cells of 64 bytes
    // per message and its stamp, code and size.
    wisp_port_stats stats = Stats(fPort);
    ASSERT_GE(stats.lanes, 1);
    const size_t laneBytes = (size_t{16} << 20) / static_cast<size_t>(stats.lanes);
    EXPECT_EQ(stats.largest_message, laneBytes - 16);
    EXPECT_EQ(static_cast<size_t>(written), laneBytes / (938 * 64));
    for (int i = 0; i < 9; i++) {
        EXPECT_NE(write_port_etc(fPort, 1, payload.data(), payload.size(), B_TIMEOUT, 0), B_OK);
    }
    EXPECT_EQ(Stats(fPort).dropped, 10);
    // A message larger than a lane is refused as too large, not counted as dropped.
    std::string huge(size_t{300} << 20, 'h');
    EXPECT_EQ(write_port_etc(fPort, 1, huge.data(), huge.size(), B_TIMEOUT, 1), B_BAD_VALUE);
    EXPECT_EQ(write_port_etc(fPort, 1, huge.data(), stats.largest_message + 1, B_TIMEOUT, 1),
              B_BAD_VALUE);

    std::vector<char> buffer(payload.size());
    int32 code;
    ASSERT_EQ(
        read_port_etc(fPort, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, kPatience),
        static_cast<ssize_t>(payload.size()));
    EXPECT_EQ(write_port_etc(fPort, 2, payload.data(), payload.size(), B_TIMEOUT, 1), B_OK);
    EXPECT_EQ(Stats(fPort).dropped, 10);
}

TEST_F(RingPortTest, DeletedPortFailsItsWritersAndTakesItsObject) {
    ASSERT_EQ(WriteStamp(fPort, 0, 0), B_OK);
    struct stat status;
    ASSERT_EQ(stat(ObjectPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(delete_port(fPort), B_OK);
    EXPECT_NE(stat(ObjectPath().c_str(), &status), 0);
    EXPECT_EQ(WriteStamp(fPort, 0, 1), B_BAD_PORT_ID);
    // A team that had never written to it finds no port either.
    port_id gone = fPort;
    EXPECT_EQ(RunInChild([gone] { return WriteStamp(gone, 0, 2) == B_BAD_PORT_ID ? 0 : 1; }), 0);
    fPort = -1;
}

// An object under the ring's name that is not a ring of ours is never written to: the writer
// sends through the socket, and the message still arrives.
struct ForeignObject {
    const char* what;
    void (*make)(int fd, size_t size);
    bool needsRoot;
};

const ForeignObject kForeignObjects[] = {
    {"open to others",
     [](int fd, size_t size) {
         ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
         ASSERT_EQ(fchmod(fd, 0644), 0);
     },
     false},
    {"owned by another user",
     [](int fd, size_t size) {
         ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
         ASSERT_EQ(fchown(fd, 12345, 12345), 0);
     },
     true},
    {"not a ring",
     [](int fd, size_t size) { ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0); }, false},
    {"too small", [](int fd, size_t) { ASSERT_EQ(ftruncate(fd, 100), 0); }, false},
};

TEST_F(RingPortTest, ForeignObjectUnderTheNameIsNotUsed) {
    struct stat ours;
    ASSERT_EQ(stat(ObjectPath().c_str(), &ours), 0);
    // The reader keeps its own mapping of the ring; the name now leads elsewhere.
    std::string name = ObjectPath().substr(strlen("/dev/shm"));
    ASSERT_EQ(shm_unlink(name.c_str()), 0);
    int32 writer = 0;
    for (const ForeignObject& object : kForeignObjects) {
        SCOPED_TRACE(object.what);
        if (object.needsRoot && geteuid() != 0) continue;
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        object.make(fd, static_cast<size_t>(ours.st_size));
        close(fd);
        // A new team, which has not opened the ring before.
        int result = RunInChild([this, writer] {
            for (int i = 0; i < 10; i++) {
                if (WriteStamp(fPort, writer, i) != B_OK) return 1;
            }
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReceiveCount(fPort, 300000), 10);
        ASSERT_EQ(shm_unlink(name.c_str()), 0);
        writer++;
    }
}

TEST_F(RingPortTest, PortWithoutRingWorksThroughItsSocket) {
    port_id socketPort = wisp_create_socket_port(100, "socket only");
    ASSERT_GT(socketPort, 0);
    EXPECT_FALSE(Stats(socketPort).has_ring);
    for (int i = 0; i < 100; i++) ASSERT_EQ(WriteStamp(socketPort, 0, i), B_OK);
    EXPECT_EQ(ReceiveCount(socketPort, 100000), 100);
    EXPECT_EQ(delete_port(socketPort), B_OK);
}

// A reader that crashes leaves its ring behind: the next port made in the namespace removes it.
TEST_F(RingPortTest, RingOfACrashedReaderIsRemoved) {
    wisp_test::ProcessResult result =
        wisp_test::RunProgram({wisp_test::TestProgram("crashing_reader")});
    EXPECT_EQ(result.signal, SIGKILL);
    port_id crashed = static_cast<port_id>(atoi(result.output.c_str()));
    ASSERT_GT(crashed, 0);
    std::string path = RingObjectPath(crashed);
    struct stat status;
    // Tests running beside this one may have cleared it already: every create_port removes
    // the rings of the user's crashed readers, whatever their namespace.
    if (stat(path.c_str(), &status) != 0) GTEST_LOG_(INFO) << "already removed by another port";
    port_id another = create_port(10, "after the crash");
    ASSERT_GT(another, 0);
    EXPECT_NE(stat(path.c_str(), &status), 0);
    EXPECT_EQ(WriteStamp(crashed, 0, 0), B_BAD_PORT_ID);
    delete_port(another);
}

}  // namespace

namespace {

// The pieces arrive as one message, their bytes in order, through the ring and the socket
// alike; what is not a valid list of pieces is refused before anything is written.
TEST(PortPiecesTest, PiecesArriveAsTheirConcatenation) {
    const std::string large(5000, 'L');
    const wisp_port_piece pieces[] = {
        {"head", 4}, {nullptr, 0}, {large.data(), large.size()}, {"", 0}, {"tail", 4}};
    const std::string expected = "head" + large + "tail";
    for (bool withRing : {true, false}) {
        SCOPED_TRACE(withRing ? "ring" : "socket");
        port_id port =
            withRing ? create_port(100, "pieces") : wisp_create_socket_port(100, "pieces");
        ASSERT_GT(port, 0);
        ASSERT_EQ(Stats(port).has_ring, withRing);
        EXPECT_EQ(wisp_write_port_pieces(port, 'pcs1', pieces, 5, B_TIMEOUT, 1), B_OK);
        EXPECT_EQ(wisp_write_port_pieces(port, 'pcs0', nullptr, 0, B_TIMEOUT, 1), B_OK);
        std::vector<char> buffer(expected.size() + 10);
        int32 code = 0;
        ssize_t size =
            read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, kPatience);
        ASSERT_EQ(size, static_cast<ssize_t>(expected.size()));
        EXPECT_EQ(code, 'pcs1');
        EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(size)), expected);
        EXPECT_EQ(
            read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, kPatience),
            0);
        EXPECT_EQ(code, 'pcs0');

        wisp_port_piece many[WISP_PORT_MAX_PIECES + 1];
        for (wisp_port_piece& piece : many) piece = {"x", 1};
        const wisp_port_piece holes[] = {{"a", 1}, {nullptr, 3}};
        const wisp_port_piece overflowing[] = {{"a", SIZE_MAX}, {"b", 2}};
        EXPECT_EQ(wisp_write_port_pieces(port, 1, many, WISP_PORT_MAX_PIECES + 1, B_TIMEOUT, 1),
                  B_BAD_VALUE);
        EXPECT_EQ(wisp_write_port_pieces(port, 1, holes, 2, B_TIMEOUT, 1), B_BAD_VALUE);
        EXPECT_EQ(wisp_write_port_pieces(port, 1, overflowing, 2, B_TIMEOUT, 1), B_BAD_VALUE);
        EXPECT_EQ(wisp_write_port_pieces(port, 1, nullptr, 1, B_TIMEOUT, 1), B_BAD_VALUE);
        EXPECT_EQ(wisp_write_port_pieces(port, 1, many, -1, B_TIMEOUT, 1), B_BAD_VALUE);
        EXPECT_EQ(wisp_write_port_pieces(port, 1, many, WISP_PORT_MAX_PIECES, B_TIMEOUT, 1), B_OK);
        EXPECT_EQ(
            read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, kPatience),
            WISP_PORT_MAX_PIECES);
        EXPECT_EQ(delete_port(port), B_OK);
        EXPECT_EQ(wisp_write_port_pieces(port, 1, pieces, 1, B_TIMEOUT, 1), B_BAD_PORT_ID);
    }
}

// Messages of pieces that run past the ring's end come out whole: the smallest ring, written
// and read one message at a time over several laps, with sizes that put the ring's end
// before, inside and after each piece.
TEST(PortPiecesTest, PiecesAcrossTheRingsEndArriveWhole) {
    port_id port = wisp_create_port_sized(10, "wrapping", 1);
    ASSERT_GT(port, 0);
    ASSERT_TRUE(Stats(port).has_ring);
    std::vector<char> bytes(4000);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::vector<char> buffer(bytes.size());
    size_t total = 0;
    for (int32 n = 0; total < (size_t{64} << 10) * 6; n++) {
        SCOPED_TRACE(n);
        // Three pieces of 1 to 3000 bytes in all, cut from different places of `bytes`.
        size_t sizes[3] = {static_cast<size_t>(n % 61) + 1, static_cast<size_t>(n * 37 % 2900),
                           static_cast<size_t>(n % 5)};
        size_t from = static_cast<size_t>(n) % 97;
        const wisp_port_piece pieces[] = {{bytes.data() + from, sizes[0]},
                                          {bytes.data() + from + sizes[0], sizes[1]},
                                          {bytes.data() + from + sizes[0] + sizes[1], sizes[2]}};
        size_t size = sizes[0] + sizes[1] + sizes[2];
        ASSERT_EQ(wisp_write_port_pieces(port, n, pieces, 3, B_TIMEOUT, 1), B_OK);
        int32 code = -1;
        ASSERT_EQ(
            read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, kPatience),
            static_cast<ssize_t>(size));
        EXPECT_EQ(code, n);
        ASSERT_EQ(memcmp(buffer.data(), bytes.data() + from, size), 0);
        total += (16 + size + 63) / 64 * 64;
    }
    EXPECT_EQ(Stats(port).dropped, 0);
    EXPECT_EQ(delete_port(port), B_OK);
}

// The ring of a sized port holds about the bytes asked for: its object has that size, and it
// runs full after about that many bytes of messages.
TEST(SizedPortTest, RingHoldsAboutTheBytesAskedFor) {
    struct Case {
        size_t asked;
        size_t ringBytes;  // what the ring then holds
        int32 mostLanes;   // its lanes on a machine of enough cores: none under 1 MiB
    };
    const Case cases[] = {
        {1, size_t{64} << 10, 1},                     // the smallest ring
        {size_t{1} << 20, size_t{1} << 20, 1},        // a power of two as it is
        {(size_t{3} << 20) + 1, size_t{4} << 20, 4},  // rounded up
        {size_t{1} << 40, size_t{256} << 20, 8},      // the largest ring
        {0, size_t{16} << 20, 8},                     // the size create_port chooses
    };
    // A lane per core, rounded up to a power of two.
    int32 coreLanes = 1;
    while (coreLanes < 8 && coreLanes < sysconf(_SC_NPROCESSORS_ONLN)) coreLanes *= 2;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.asked);
        port_id port = wisp_create_port_sized(10, "sized", test.asked);
        ASSERT_GT(port, 0);
        wisp_port_stats stats = Stats(port);
        ASSERT_TRUE(stats.has_ring);
        EXPECT_EQ(stats.lanes, std::min(coreLanes, test.mostLanes));
        const size_t laneBytes = test.ringBytes / static_cast<size_t>(stats.lanes);
        EXPECT_EQ(stats.largest_message, laneBytes - 16);
        struct stat status;
        ASSERT_EQ(stat(RingObjectPath(port).c_str(), &status), 0);
        // The header page, then a control word and a cell of 64 bytes per 64 bytes of ring.
        EXPECT_EQ(static_cast<size_t>(status.st_size), 4096 + test.ringBytes / 64 * (8 + 64));
        if (laneBytes <= (size_t{4} << 20)) {
            // 1008 bytes and the message's own 16 make 16 cells. One thread fills its lane.
            const std::string payload(1008, 's');
            size_t written = 0;
            while (write_port_etc(port, 1, payload.data(), payload.size(), B_TIMEOUT, 0) == B_OK) {
                written++;
            }
            EXPECT_EQ(written, laneBytes / 1024);
            EXPECT_EQ(Stats(port).dropped, 1);
        }
        EXPECT_EQ(delete_port(port), B_OK);
    }
}

}  // namespace

namespace {

// The drops that writers count under their team, summed over the port's table.
std::map<team_id, int64> TeamDrops(port_id port) {
    std::vector<wisp_team_drops> teams(16);
    int32 count = 0;
    EXPECT_EQ(
        wisp_get_port_team_drops(port, teams.data(), static_cast<int32>(teams.size()), &count),
        B_OK);
    std::map<team_id, int64> drops;
    for (int32 i = 0; i < count && i < static_cast<int32>(teams.size()); i++) {
        drops[teams[i].team] += teams[i].dropped;
    }
    return drops;
}

// Bursts of 4 to 8 threads of one team (a program of its own) into a small ring that nobody
// reads meanwhile, the last messages of each burst dropped too: the team's count is exactly
// what its calls did not deliver, burst after burst, and what did arrive is the rest.
TEST(TeamDropsTest, EachTeamCountsExactlyWhatItsCallsDidNotDeliver) {
    constexpr int kEach = 300;
    port_id port = wisp_create_port_sized(10, "team drops", 64 << 10);
    ASSERT_GT(port, 0);
    int64 sent = 0;
    int64 received = 0;
    for (int burst = 0; burst < 12; burst++) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        const int threads = 4 + burst % 5;
        wisp_test::ProcessResult result =
            wisp_test::RunProgram({wisp_test::TestProgram("port_burst"), std::to_string(port),
                                   std::to_string(threads), std::to_string(kEach)});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        int team = 0;
        long refused = 0;
        ASSERT_EQ(sscanf(result.output.c_str(), "team=%d refused=%ld", &team, &refused), 2)
            << result.output;
        sent += threads * kEach;
        received += ReceiveCount(port, 50000);
        std::map<team_id, int64> drops = TeamDrops(port);
        EXPECT_GT(refused, 0);  // the ring holds far fewer than one burst
        EXPECT_EQ(drops[team], refused);
        int64 dropped = 0;
        for (const auto& [who, count] : drops) dropped += count;
        EXPECT_EQ(received + dropped, sent);
        printf("burst %d: %d threads, %d sent, %ld not delivered, the team's count %lld\n", burst,
               threads, threads * kEach, refused, static_cast<long long>(drops[team]));
    }
    EXPECT_EQ(TeamDrops(port).size(), 12u);
    EXPECT_EQ(delete_port(port), B_OK);
}

// Writes from a signal handler that interrupts the thread anywhere, in malloc too, and inside
// its own writes: once the port is known to the team, a write takes no lock and allocates
// nothing, so none of them deadlocks, corrupts the heap or a message.
std::atomic<port_id> gHandlerPort{0};
std::atomic<int> gHandlerWrites{0};
std::atomic<int> gHandlerFailures{0};

void WriteFromHandler(int) {
    int saved = errno;
    const char text[] = "from the handler";
    const wisp_port_piece pieces[] = {{"H", 1}, {text, sizeof(text)}};
    if (wisp_write_port_pieces(gHandlerPort.load(), 'sig!', pieces, 2, B_TIMEOUT, 0) == B_OK) {
        gHandlerWrites++;
    } else {
        gHandlerFailures++;
    }
    errno = saved;
}

TEST(SignalHandlerWriteTest, WritesFromAHandlerThatInterruptsMallocAndWrites) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << kForkUnderAsan;
#endif
    port_id port = create_port(100, "signals");
    ASSERT_GT(port, 0);
    gHandlerPort = port;
    int result = RunInChild(
        [port] {
            if (WriteStamp(port, 0, 0) != B_OK) return 1;  // the team knows the port from now on
            // SIGPROF every 20 µs of the child's processor time (the real-time timer is the
            // time limit of RunInChild). Nobody reads meanwhile: a full ring drops, which is fine.
            struct sigaction action = {};
            action.sa_handler = &WriteFromHandler;
            sigaction(SIGPROF, &action, nullptr);
            itimerval every = {{0, 20}, {0, 20}};
            setitimer(ITIMER_PROF, &every, nullptr);
            for (int i = 0; i < 100000; i++) {
                std::vector<std::string> garbage(1 + i % 7, std::string(1 + i % 300, 'g'));
                if (i % 10 == 0) WriteStamp(port, 0, i);
            }
            itimerval off = {};
            setitimer(ITIMER_PROF, &off, nullptr);
            return gHandlerWrites > 0 ? 0 : 3;
        },
        60);
    EXPECT_EQ(result, 0);
    std::vector<char> buffer(1 << 16);
    int handlerMessages = 0;
    for (;;) {
        int32 code = 0;
        ssize_t size =
            read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, 200000);
        if (size < 0) break;
        if (code == 'sig!') {
            ASSERT_EQ(size, 18);
            EXPECT_EQ(std::string(buffer.data(), 18), std::string("Hfrom the handler\0", 18));
            handlerMessages++;
        }
    }
    EXPECT_GT(handlerMessages, 0);
    EXPECT_EQ(delete_port(port), B_OK);
}

}  // namespace
