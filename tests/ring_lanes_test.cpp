// The lanes of a port's ring: every thread's messages in their order and none lost or doubled
// with many threads at once, a full lane that leaves the others writable, a reader that serves
// every lane in turn, and the batch read that the viewer uses.
#include <OS.h>
#include <WispPorts.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr bigtime_t kPatience = 10000000;

struct Stamp {
    int32 writer;
    int32 index;
};

status_t WriteStamp(port_id port, int32 writer, int32 index, size_t size) {
    std::vector<char> bytes(size, 'l');
    Stamp stamp = {writer, index};
    memcpy(bytes.data(), &stamp, sizeof(stamp));
    return write_port_etc(port, 'lane', bytes.data(), bytes.size(), B_TIMEOUT, 0);
}

wisp_port_stats Stats(port_id port) {
    wisp_port_stats stats = {};
    EXPECT_EQ(wisp_get_port_stats(port, &stats), B_OK);
    return stats;
}

int64 TeamDrops(port_id port) {
    wisp_team_drops teams[16];
    int32 count = 0;
    EXPECT_EQ(wisp_get_port_team_drops(port, teams, 16, &count), B_OK);
    int64 dropped = 0;
    for (int32 i = 0; i < count && i < 16; i++) dropped += teams[i].dropped;
    return dropped;
}

// The stamps of the messages that arrive, in their order of arrival, read in turns of one
// message (read_port_etc) and of a batch (wisp_read_port_messages), so that both ways of
// reading share the reader's place in the lanes. Ends once the port has been quiet for
// `quiet`.
void ReadStamps(port_id port, std::vector<Stamp>* stamps, bigtime_t quiet) {
    std::vector<char> buffer(1 << 16);
    for (bool batch = false;; batch = !batch) {
        if (!batch) {
            int32 code = 0;
            ssize_t size =
                read_port_etc(port, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT, quiet);
            if (size < 0) return;
            ASSERT_GE(size, static_cast<ssize_t>(sizeof(Stamp)));
            ASSERT_EQ(code, 'lane');
            Stamp stamp;
            memcpy(&stamp, buffer.data(), sizeof(stamp));
            stamps->push_back(stamp);
            continue;
        }
        int32 count = 0;
        ssize_t used = wisp_read_port_messages(port, buffer.data(), buffer.size(), &count,
                                               B_RELATIVE_TIMEOUT, quiet);
        if (used < 0) return;
        ASSERT_GT(count, 0);
        size_t at = 0;
        for (int32 i = 0; i < count; i++) {
            wisp_port_record record;
            ASSERT_LE(at + sizeof(record), static_cast<size_t>(used));
            memcpy(&record, buffer.data() + at, sizeof(record));
            ASSERT_EQ(record.code, 'lane');
            ASSERT_GE(record.size, sizeof(Stamp));
            ASSERT_LE(at + sizeof(record) + record.size, static_cast<size_t>(used));
            Stamp stamp;
            memcpy(&stamp, buffer.data() + at + sizeof(record), sizeof(stamp));
            stamps->push_back(stamp);
            at += (sizeof(record) + record.size + 7) & ~size_t{7};
        }
        EXPECT_EQ(at, static_cast<size_t>(used));
    }
}

// More threads than lanes, writing without waiting while the reader reads: what arrives of
// each thread is exactly what its calls delivered, once each and in its order, and every
// message that did not arrive is counted under the team.
TEST(RingLanesTest, EveryThreadsMessagesArriveOnceInTheirOrder) {
    constexpr int kThreads = 16;
    constexpr int kEach = 20000;
    // Small enough that the lanes run full now and then.
    port_id port = wisp_create_port_sized(100, "lanes", size_t{4} << 20);
    ASSERT_GT(port, 0);
    std::vector<std::vector<bool>> delivered(kThreads, std::vector<bool>(kEach));
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; t++) {
        writers.emplace_back([port, t, &delivered] {
            for (int i = 0; i < kEach; i++) {
                delivered[t][i] = WriteStamp(port, t, i, 16 + (i % 5) * 90) == B_OK;
            }
        });
    }
    std::vector<Stamp> stamps;
    ReadStamps(port, &stamps, 300000);
    for (std::thread& writer : writers) writer.join();
    ReadStamps(port, &stamps, 100000);

    std::vector<std::vector<int32>> arrived(kThreads);
    for (const Stamp& stamp : stamps) {
        ASSERT_GE(stamp.writer, 0);
        ASSERT_LT(stamp.writer, kThreads);
        arrived[stamp.writer].push_back(stamp.index);
    }
    int64 sent = 0;
    int64 refused = 0;
    for (int t = 0; t < kThreads; t++) {
        SCOPED_TRACE("thread " + std::to_string(t));
        std::vector<int32> expected;
        for (int i = 0; i < kEach; i++) {
            if (delivered[t][i]) expected.push_back(i);
        }
        EXPECT_EQ(arrived[t], expected);  // in order, none twice, none missing
        sent += kEach;
        refused += kEach - static_cast<int64>(expected.size());
    }
    EXPECT_EQ(static_cast<int64>(stamps.size()) + refused, sent);
    EXPECT_EQ(TeamDrops(port), refused);
    EXPECT_EQ(Stats(port).dropped, refused);
    EXPECT_EQ(Stats(port).abandoned, 0);
    printf("%d threads in %d lanes: %zu received, %lld refused\n", kThreads, Stats(port).lanes,
           stamps.size(), static_cast<long long>(refused));
    EXPECT_EQ(delete_port(port), B_OK);
}

// A thread that fills its lane is refused while a thread of another lane still writes; the
// reader then takes the messages of both lanes in the order they were written.
TEST(RingLanesTest, FullLaneLeavesTheOthersWritable) {
    port_id port = wisp_create_port_sized(10, "full lane", size_t{2} << 20);
    ASSERT_GT(port, 0);
    if (Stats(port).lanes < 2) {
        delete_port(port);
        GTEST_SKIP() << "a ring of one lane on a machine of one core";
    }
    // A thread takes a lane that no living thread holds: the first stays until the second
    // has written.
    int32 filled = 0;
    status_t refusal = B_OK;
    std::atomic<bool> otherDone{false};
    std::atomic<bool> full{false};
    std::thread first([&] {
        while ((refusal = WriteStamp(port, 0, filled, 1008)) == B_OK) filled++;
        full = true;
        while (!otherDone) snooze(1000);
    });
    while (!full) snooze(1000);
    EXPECT_TRUE(refusal == B_WOULD_BLOCK || refusal == B_TIMED_OUT) << refusal;
    EXPECT_EQ(filled, 1024);  // 1 MiB of 16-cell messages: the full lane's half of the ring
    int32 other = 0;
    std::thread([&] {
        for (; other < 10; other++) {
            if (WriteStamp(port, 1, other, 1008) != B_OK) return;
        }
    }).join();
    otherDone = true;
    first.join();
    EXPECT_EQ(other, 10);

    std::vector<Stamp> stamps;
    ReadStamps(port, &stamps, 100000);
    ASSERT_EQ(stamps.size(), static_cast<size_t>(filled + other));
    size_t lastOfOther = 0;
    int32 next[2] = {0, 0};
    for (size_t i = 0; i < stamps.size(); i++) {
        ASSERT_EQ(stamps[i].index, next[stamps[i].writer]++);
        if (stamps[i].writer == 1) lastOfOther = i;
    }
    // The older messages first: the other lane's ten were written last.
    EXPECT_EQ(lastOfOther, stamps.size() - 1);
    EXPECT_EQ(TeamDrops(port), 1);

    // Messages of threads in different lanes, written one after another: they come out in
    // the order they were written, across the lanes. (200 µs apart: the reader may read on in
    // one lane past another's message written some microseconds before.)
    std::atomic<int32> turn{0};
    std::vector<std::thread> writers;
    for (int32 i = 0; i < 20; i++) {
        writers.emplace_back([port, i, &turn] {
            while (turn.load() != i) std::this_thread::yield();
            snooze(200);
            EXPECT_EQ(WriteStamp(port, 2, i, 100), B_OK);
            turn++;
            while (turn.load() < 20) std::this_thread::yield();  // holds its lane meanwhile
        });
    }
    for (std::thread& writer : writers) writer.join();
    stamps.clear();
    ReadStamps(port, &stamps, 100000);
    ASSERT_EQ(stamps.size(), 20u);
    for (int32 i = 0; i < 20; i++) EXPECT_EQ(stamps[i].index, i);
    EXPECT_EQ(delete_port(port), B_OK);
}

// The batch read: messages in one call as far as the buffer holds, the rest at the next; a
// first message larger than the buffer is cut and says its whole size; a socket port gives
// one message a call; a buffer too small for a record and a port of no one are refused.
TEST(RingLanesTest, BatchReadTakesWhatFitsAndCutsOnlyTheFirst) {
    for (bool withRing : {true, false}) {
        SCOPED_TRACE(withRing ? "ring" : "socket");
        port_id port = withRing ? create_port(100, "batch") : wisp_create_socket_port(100, "batch");
        ASSERT_GT(port, 0);
        const std::string large(5000, 'B');
        for (int i = 0; i < 3; i++) ASSERT_EQ(WriteStamp(port, 0, i, 100), B_OK);
        ASSERT_EQ(write_port_etc(port, 'big!', large.data(), large.size(), B_TIMEOUT, 0), B_OK);
        ASSERT_EQ(WriteStamp(port, 0, 3, 100), B_OK);

        // Room for the three records of 8 + 100 bytes (112 with padding) and a bit.
        std::vector<char> buffer(3 * 112 + 50);
        int32 count = 0;
        ssize_t used = wisp_read_port_messages(port, buffer.data(), buffer.size(), &count,
                                               B_RELATIVE_TIMEOUT, kPatience);
        EXPECT_EQ(count, withRing ? 3 : 1);
        EXPECT_EQ(used, withRing ? 3 * 112 : 112);
        if (!withRing) {
            for (int i = 1; i < 3; i++) {
                ASSERT_EQ(wisp_read_port_messages(port, buffer.data(), buffer.size(), &count,
                                                  B_RELATIVE_TIMEOUT, kPatience),
                          112);
            }
        }
        // The large one alone, cut at the buffer's end.
        used = wisp_read_port_messages(port, buffer.data(), buffer.size(), &count,
                                       B_RELATIVE_TIMEOUT, kPatience);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(used, static_cast<ssize_t>(buffer.size()));
        wisp_port_record record;
        memcpy(&record, buffer.data(), sizeof(record));
        EXPECT_EQ(record.code, 'big!');
        EXPECT_EQ(record.size, large.size());
        EXPECT_EQ(std::string(buffer.data() + 8, buffer.size() - 8),
                  large.substr(0, buffer.size() - 8));
        // Then what followed it.
        used = wisp_read_port_messages(port, buffer.data(), buffer.size(), &count,
                                       B_RELATIVE_TIMEOUT, kPatience);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(used, 112);
        Stamp stamp;
        memcpy(&stamp, buffer.data() + 8, sizeof(stamp));
        EXPECT_EQ(stamp.index, 3);
        EXPECT_EQ(wisp_read_port_messages(port, buffer.data(), buffer.size(), &count,
                                          B_RELATIVE_TIMEOUT, 1000),
                  B_TIMED_OUT);
        EXPECT_EQ(count, 0);

        EXPECT_EQ(wisp_read_port_messages(port, buffer.data(), 7, &count, B_TIMEOUT, 0),
                  B_BAD_VALUE);
        EXPECT_EQ(wisp_read_port_messages(port, nullptr, 64, &count, B_TIMEOUT, 0), B_BAD_VALUE);
        EXPECT_EQ(delete_port(port), B_OK);
        EXPECT_EQ(wisp_read_port_messages(port, buffer.data(), buffer.size(), &count, B_TIMEOUT, 0),
                  B_BAD_PORT_ID);
    }
}

}  // namespace
