// Ports on Linux: packet sockets in the runtime directory, read by the creating team and
// written by any team of the user.
#include <OS.h>
#include <WispNamespace.h>
#include <gtest/gtest.h>

#include <grp.h>
#include <linux/capability.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace {

using wisp_test::RunInChild;

// Ten seconds, counted in microseconds. A read returns as soon as its message is there, so only a
// failing test waits this long.
constexpr bigtime_t kPatience = 10000000;  // how long a read waits for what must come
// Must differ from the user that runs the tests, or the cases about a foreign user would test
// nothing.
constexpr uid_t kOtherUser = 12345;

// The timeout of one microsecond keeps a full port from blocking the test: the caller gets a
// status almost at once.
status_t Write(port_id port, int32 code, const std::string& bytes) {
    return write_port_etc(port, code, bytes.data(), bytes.size(), B_TIMEOUT, 1);
}

struct Message {
    int32 code = 0;
    std::string bytes;
};

// Reads the next message whatever its size; the status when none came.
status_t Read(port_id port, Message* message, bigtime_t timeout = kPatience) {
    // Waits for a message and reports its size without taking it. Sizes and error codes share the
    // return value, which works because the error codes are negative.
    ssize_t size = port_buffer_size_etc(port, B_RELATIVE_TIMEOUT, timeout);
    if (size < 0) return static_cast<status_t>(size);
    // One byte more than announced. The buffer is then not empty even for a message of size 0, and
    // a message longer than announced would show up as a different size below.
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    ssize_t read = read_port_etc(port, &message->code, buffer.data(), buffer.size(),
                                 B_RELATIVE_TIMEOUT, timeout);
    if (read < 0) return static_cast<status_t>(read);
    EXPECT_EQ(read, size);
    message->bytes.assign(buffer.data(), static_cast<size_t>(read));
    return B_OK;
}

// Gives each test a fresh port. A test that deletes the port itself sets fPort to -1 afterwards,
// so that TearDown does not delete it again.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override {
        fPort = create_port(100, "port test");
        ASSERT_GT(fPort, 0);
    }
    void TearDown() override {
        if (fPort > 0) delete_port(fPort);
    }

    // Takes the oldest message. A failed ASSERT leaves only this helper, so the calling test goes
    // on after it.
    void ExpectMessage(int32 code, const std::string& bytes) {
        Message message;
        ASSERT_EQ(Read(fPort, &message), B_OK);
        EXPECT_EQ(message.code, code);
        EXPECT_EQ(message.bytes, bytes);
    }
    void ExpectEmpty() {
        int32 code;
        char byte;
        // A timeout of 0 asks without waiting. One byte of room is enough, because a waiting
        // message of any size would give a result other than B_WOULD_BLOCK.
        EXPECT_EQ(read_port_etc(fPort, &code, &byte, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    }

    port_id fPort = -1;
};

TEST_F(PortTest, MessagesKeepTheirCodeAndBytes) {
    // The third payload needs its length, 4 + 1 + 4 = 9, since without it the string would end at
    // the embedded zero.
    const std::string payloads[] = {
        "", "a", std::string("with\0zero", 9), std::string(1000, 'x'), std::string(200000, 'y'),
    };
    // Counted up for each payload, so a message delivered with the code of another one would be
    // noticed.
    int32 code = 'objt';
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload.size());
        ASSERT_EQ(Write(fPort, code, payload), B_OK);
        // Asking for the size must leave the message in the port, because ExpectMessage asks again
        // and then reads it.
        ASSERT_EQ(port_buffer_size_etc(fPort, B_RELATIVE_TIMEOUT, kPatience),
                  static_cast<ssize_t>(payload.size()));
        ExpectMessage(code, payload);
        code++;
    }
    // A null buffer is fine as long as the size is 0, and a negative code must arrive unchanged.
    ASSERT_EQ(write_port(fPort, -7, nullptr, 0), B_OK);
    ExpectMessage(-7, "");
    ExpectEmpty();
}

// 5000 messages are far more than the capacity of 100 given in SetUp, yet each write must succeed
// although nothing is read until all are written.
TEST_F(PortTest, ThousandsOfMessagesWaitWhileNobodyReads) {
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; i++) {
        ASSERT_EQ(Write(fPort, i, "message " + std::to_string(i)), B_OK) << i;
    }
    for (int i = 0; i < kCount; i++) {
        Message message;
        ASSERT_EQ(Read(fPort, &message), B_OK) << i;
        ASSERT_EQ(message.code, i);
        ASSERT_EQ(message.bytes, "message " + std::to_string(i));
    }
    ExpectEmpty();
    port_info info;
    ASSERT_EQ(get_port_info(fPort, &info), B_OK);
    EXPECT_EQ(info.total_count, kCount);
}

TEST_F(PortTest, SmallBufferGetsTheStartOfTheMessage) {
    ASSERT_EQ(Write(fPort, 1, "0123456789"), B_OK);
    ASSERT_EQ(Write(fPort, 2, "next"), B_OK);
    int32 code = 0;
    char buffer[8] = {};
    // Offers 4 of the 8 bytes. The others stay zero, so the buffer reads as "0123", and a write
    // past the given size would show.
    EXPECT_EQ(read_port_etc(fPort, &code, buffer, 4, B_RELATIVE_TIMEOUT, kPatience), 4);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(std::string(buffer), "0123");
    // The rest of the first message, "456789", is dropped and does not come back as a message of
    // its own.
    ExpectMessage(2, "next");
}

TEST_F(PortTest, WaitsEndWithTheTimeout) {
    struct Case {
        const char* what;
        uint32 flags;
        bool absolute;
        bigtime_t timeout;
        status_t expected;
    };
    const Case cases[] = {
        {"relative 0", B_RELATIVE_TIMEOUT, false, 0, B_WOULD_BLOCK},
        {"relative", B_RELATIVE_TIMEOUT, false, 20000, B_TIMED_OUT},
        {"absolute", B_ABSOLUTE_TIMEOUT, true, 20000, B_TIMED_OUT},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // An absolute timeout is a point in time, so it is worked out from the clock right before
        // the call. It is worked out again for the read, because the first wait has used it up.
        bigtime_t timeout = test.absolute ? system_time() + test.timeout : test.timeout;
        EXPECT_EQ(port_buffer_size_etc(fPort, test.flags, timeout), test.expected);
        timeout = test.absolute ? system_time() + test.timeout : test.timeout;
        int32 code;
        char buffer[4];
        EXPECT_EQ(read_port_etc(fPort, &code, buffer, sizeof(buffer), test.flags, timeout),
                  test.expected);
    }
}

TEST_F(PortTest, FullPortLosesMessagesWithoutBlockingOrSigpipe) {
    signal(SIGPIPE, SIG_DFL);  // a SIGPIPE would end the test
    const std::string payload(4096, 'f');
    status_t status = B_OK;
    int written = 0;
    // The upper bound ends the loop if the port never fills. The count includes the write that
    // failed, so the messages in the port are one fewer.
    for (; written < 1000000 && status == B_OK; written++) status = Write(fPort, 1, payload);
    // Either status means full here, as a wait of one microsecond may end in both ways. With a
    // timeout of 0, only B_WOULD_BLOCK is right.
    EXPECT_TRUE(status == B_TIMED_OUT || status == B_WOULD_BLOCK) << status;
    EXPECT_GT(written, 100);
    EXPECT_EQ(write_port_etc(fPort, 1, payload.data(), payload.size(), B_TIMEOUT, 0),
              B_WOULD_BLOCK);

    // Reading makes room again.
    ExpectMessage(1, payload);
    EXPECT_EQ(Write(fPort, 2, "fits again"), B_OK);

    // The reader goes away: the writes fail, and no signal is raised.
    ASSERT_EQ(delete_port(fPort), B_OK);
    // Both the timed write and the one that would wait without limit must fail at once instead of
    // hanging on a port without a reader.
    EXPECT_EQ(Write(fPort, 3, "nobody reads"), B_BAD_PORT_ID);
    EXPECT_EQ(write_port(fPort, 3, "nobody reads", 12), B_BAD_PORT_ID);
    fPort = -1;
}

TEST_F(PortTest, MissingPortFailsAtOnce) {
    port_id gone = create_port(1, "gone");
    ASSERT_GT(gone, 0);
    ASSERT_EQ(delete_port(gone), B_OK);
    EXPECT_EQ(delete_port(gone), B_BAD_PORT_ID);
    // Covers an id that was a port a moment ago as well as 0 and negative numbers, which
    // create_port does not give out.
    for (port_id missing : {gone, port_id{0}, port_id{-1}, port_id{-12345}}) {
        SCOPED_TRACE(missing);
        // Again and again: later writes fail on the remembered result, without a connect.
        for (int i = 0; i < 100; i++) EXPECT_EQ(Write(missing, 1, "lost"), B_BAD_PORT_ID);
        int32 code;
        char byte;
        EXPECT_EQ(read_port_etc(missing, &code, &byte, 1, B_RELATIVE_TIMEOUT, 0), B_BAD_PORT_ID);
        EXPECT_EQ(port_buffer_size_etc(missing, B_RELATIVE_TIMEOUT, 0), B_BAD_PORT_ID);
        port_info info;
        EXPECT_EQ(get_port_info(missing, &info), B_BAD_PORT_ID);
    }
    // Uses the living port, so the error can only come from the null buffer with a size of 5.
    EXPECT_EQ(write_port_etc(fPort, 1, nullptr, 5, B_TIMEOUT, 1), B_BAD_VALUE);
}

TEST_F(PortTest, ForkedChildWrites) {
    // The child either inherits a connection made before the fork or makes its own.
    for (bool connectedBeforeFork : {true, false}) {
        SCOPED_TRACE(connectedBeforeFork ? "inherited connection" : "own connection");
        port_id port = connectedBeforeFork ? fPort : create_port(100, "for the child");
        ASSERT_GT(port, 0);
        if (connectedBeforeFork) {
            // The write opens the connection that the child then inherits. In the second round
            // nothing is written before the fork, so the child has to connect by itself.
            ASSERT_EQ(Write(port, 0, "parent"), B_OK);
            ExpectMessage(0, "parent");
        }
        // The child reports through its return value, because a failed expectation there would be
        // recorded only in its own copy of the test state.
        int result = RunInChild([port] {
            for (int i = 0; i < 100; i++) {
                std::string text = "child " + std::to_string(i);
                if (write_port(port, i, text.data(), text.size()) != B_OK) return 1;
            }
            return 0;
        });
        EXPECT_EQ(result, 0);
        // The child has ended by now, and its 100 messages must still be waiting in order.
        for (int i = 0; i < 100; i++) {
            Message message;
            ASSERT_EQ(Read(port, &message), B_OK) << i;
            EXPECT_EQ(message.code, i);
            EXPECT_EQ(message.bytes, "child " + std::to_string(i));
        }
        // The end of the child must not have closed or disturbed the parent's way to the port.
        EXPECT_EQ(Write(port, 7, "parent after the child"), B_OK);
        Message message;
        ASSERT_EQ(Read(port, &message), B_OK);
        EXPECT_EQ(message.bytes, "parent after the child");
        if (port != fPort) delete_port(port);
    }
}

// Ids that were ports a moment ago: a write to one of them goes through the connect attempt
// (or its rate limit), under the locks of its connection.
std::vector<port_id> DeletedPorts(int count) {
    std::vector<port_id> ids;
    for (int i = 0; i < count; i++) {
        port_id id = create_port(1, "deleted");
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_GT(id, 0);
        delete_port(id);
        ids.push_back(id);
    }
    return ids;
}

TEST_F(PortTest, ForkWhileOtherThreadsWriteLeavesTheChildAbleToWrite) {
    const std::vector<port_id> missing = DeletedPorts(8);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; t++) {
        // t is copied because the loop changes it. Each writer starts at its own index, which
        // spreads the four of them over the eight ids and their locks.
        writers.emplace_back([&, t] {
            for (size_t i = t; !stop; i++) Write(missing[i % missing.size()], 1, "lost");
        });
    }
    // Nobody reads fPort: the child's write to it may find it full.
    int failures = 0;
    for (int i = 0; i < 50; i++) {
        int result = RunInChild(
            [&] {
                for (port_id id : missing) {
                    // The result 1 means that a deleted port accepted a message, and 2 an
                    // unexpected status from fPort.
                    if (Write(id, 2, "from the child") == B_OK) return 1;
                }
                status_t status = Write(fPort, 2, "from the child");
                return status == B_OK || status == B_TIMED_OUT || status == B_WOULD_BLOCK ? 0 : 2;
            },
            5);
        // Counted instead of asserted: leaving the test here would destroy threads that were not
        // joined, and that ends the process.
        if (result != 0) failures++;
    }
    stop = true;
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);  // a child that inherited a lock held by a writer would hang
}

TEST_F(PortTest, ThreadsWriteConcurrently) {
    constexpr int kThreads = 8;
    constexpr int kEach = 1000;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; t++) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < kEach; i++) {
                // The thread number is sent both as the code and in the payload, so a code paired
                // with the wrong bytes is noticed.
                int32 payload[2] = {t, i};
                // Waits for room if the port is full, since the main thread is reading at the same
                // time.
                EXPECT_EQ(write_port_etc(fPort, t, payload, sizeof(payload), B_RELATIVE_TIMEOUT,
                                         kPatience),
                          B_OK);
            }
        });
    }
    // The next number expected from each thread. Messages of different threads may mix freely, so
    // only the order within a thread is checked.
    std::vector<int> next(kThreads, 0);
    int received = 0;
    for (; received < kThreads * kEach; received++) {
        int32 code = -1;
        int32 payload[2] = {-1, -1};
        ssize_t size =
            read_port_etc(fPort, &code, payload, sizeof(payload), B_RELATIVE_TIMEOUT, kPatience);
        // The code is checked before it is used as an index into next. A bad message ends the loop
        // with break, so the writers are still joined.
        if (size != static_cast<ssize_t>(sizeof(payload)) || code < 0 || code >= kThreads ||
            payload[0] != code) {
            ADD_FAILURE() << "message " << received << ": size " << size << ", code " << code;
            break;
        }
        EXPECT_EQ(payload[1], next[code]) << "thread " << code;  // each thread's order is kept
        // Continues from the number that arrived, so one lost message gives one failure and not
        // one for each message after it.
        next[code] = payload[1] + 1;
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(received, kThreads * kEach);
    ExpectEmpty();
}

TEST_F(PortTest, RecreatedReaderIsWrittenToUnderItsNewId) {
    // This exchange leaves a connection to the first port behind, and a later write to the old id
    // must not succeed through it.
    ASSERT_EQ(Write(fPort, 1, "first"), B_OK);
    ExpectMessage(1, "first");
    port_id old = fPort;
    ASSERT_EQ(delete_port(old), B_OK);
    fPort = create_port(100, "port test again");
    ASSERT_GT(fPort, 0);
    EXPECT_NE(fPort, old);
    EXPECT_EQ(Write(old, 2, "to the old id"), B_BAD_PORT_ID);
    EXPECT_EQ(Write(fPort, 3, "to the new id"), B_OK);
    ExpectMessage(3, "to the new id");
    ExpectEmpty();
}

TEST_F(PortTest, DeletePortWakesABlockedReader) {
    // Starts with a value that is not the expected status, so a reader that stored nothing would
    // fail the check.
    std::atomic<ssize_t> result{1};
    std::thread reader([&] {
        int32 code;
        char buffer[16];
        // Waits without a time limit, so with no message coming only the deletion can end it.
        // fPort is changed after the join, hence not while this thread uses it.
        result = read_port(fPort, &code, buffer, sizeof(buffer));
    });
    snooze(50000);  // most likely the reader is waiting by now; either way it must end
    EXPECT_EQ(delete_port(fPort), B_OK);
    reader.join();
    EXPECT_EQ(result.load(), B_BAD_PORT_ID);
    fPort = -1;
}

TEST_F(PortTest, InfoOfTheTeamsPort) {
    ASSERT_EQ(Write(fPort, 1, "one"), B_OK);
    ExpectMessage(1, "one");
    port_info info;
    ASSERT_EQ(get_port_info(fPort, &info), B_OK);
    EXPECT_EQ(info.port, fPort);
    EXPECT_EQ(info.team, getpid());
    EXPECT_STREQ(info.name, "port test");
    // The number given to create_port is reported as it was, although the port can hold many more
    // messages.
    EXPECT_EQ(info.capacity, 100);
    EXPECT_EQ(info.total_count, 1);
    EXPECT_EQ(create_port(0, "no capacity"), B_BAD_VALUE);
}

// Turns the child into another user that can still reach the runtime directory (root's
// CAP_DAC_OVERRIDE kept), as a process of another user that got hold of the socket would.
bool BecomeOtherUserWithFileAccess() {
    // The order matters. The keep flag must be set first, or changing from root to another user
    // would drop the capabilities. The groups come before the user, because the changed user may
    // no longer set them.
    if (prctl(PR_SET_KEEPCAPS, 1) != 0 || setgroups(0, nullptr) != 0 ||
        setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
        return false;
    }
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface takes two blocks of 32 bits each, and CAP_DAC_OVERRIDE lies in
    // the first.
    __user_cap_data_struct data[2] = {};
    // The effective bit has to be set again, since the change of user clears it even when the
    // permitted capabilities are kept.
    data[0].effective = data[0].permitted = 1u << CAP_DAC_OVERRIDE;
    return syscall(SYS_capset, &header, data) == 0;
}

// Differs from the results 1 and 2 of the child's own failures, so the parent can skip the test
// instead of failing it.
constexpr int kChildCannotChangeUser = 77;

TEST_F(PortTest, WriterOfAnotherUserIsNotRead) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
    // Built before the child changes its user. It repeats the library's naming of port sockets, so
    // the two have to change together.
    std::string path = std::string(wisp_runtime_directory()) + "/port-" + std::to_string(fPort);
    int result = RunInChild([&path] {
        if (!BecomeOtherUserWithFileAccess()) return kChildCannotChangeUser;
        int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The structure was zeroed and one byte is left out, so the path stays terminated even if
        // it is cut.
        strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return 1;
        char packet[] = "codeforeign";
        // Connecting and sending must both work for the foreign user; the message has to be turned
        // away on the reading side.
        return send(fd, packet, sizeof(packet), MSG_NOSIGNAL) == sizeof(packet) ? 0 : 2;
    });
    if (result == kChildCannotChangeUser) GTEST_SKIP() << "no second user in this container";
    ASSERT_EQ(result, 0);
    // The foreign packet was sent first, so getting "ours" as the first message, and nothing after
    // it, proves that it was dropped.
    ASSERT_EQ(Write(fPort, 5, "ours"), B_OK);
    ExpectMessage(5, "ours");
    ExpectEmpty();
}

// A runtime directory that is not the user's own private directory is never used: no port
// is made in it and no socket in it is connected to.
struct DirectoryChange {
    const char* what;
    void (*apply)(const std::string& path);
    void (*undo)(const std::string& path);
    bool needsRoot;
};

// Each case breaks one condition and keeps the rest. The link leads to a directory with the right
// owner and mode, so only a look at the link itself can refuse it.
const DirectoryChange kDirectoryChanges[] = {
    {"a symbolic link to a private directory",
     [](const std::string& path) {
         ASSERT_EQ(rename(path.c_str(), (path + ".real").c_str()), 0);
         ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
     },
     [](const std::string& path) {
         // The link has to go first, because a directory cannot be renamed onto something that is
         // not a directory.
         unlink(path.c_str());
         rename((path + ".real").c_str(), path.c_str());
     },
     false},
    {"mode 0755", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0755), 0); },
     [](const std::string& path) { chmod(path.c_str(), 0700); }, false},
    {"mode 0710", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0710), 0); },
     [](const std::string& path) { chmod(path.c_str(), 0700); }, false},
    {"owned by another user",
     [](const std::string& path) { ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0); },
     [](const std::string& path) { (void)!chown(path.c_str(), geteuid(), getegid()); }, true},
};

TEST(RuntimeDirectoryTest, DirectoryThatIsNotPrivatelyOursIsRefused) {
    // Kept so that the variable changed in the loop can be set back for the tests that follow.
    std::string testNamespace = wisp_namespace();
    for (const DirectoryChange& change : kDirectoryChanges) {
        SCOPED_TRACE(change.what);
        if (change.needsRoot && geteuid() != 0) continue;
        // A namespace per case, so that each starts with a directory of its own.
        std::string caseNamespace =
            testNamespace + "-" + std::to_string(&change - kDirectoryChanges);
        // Takes effect only because the library looks at the variable again on the next call,
        // which the test relies on.
        setenv("WISP_NAMESPACE", caseNamespace.c_str(), 1);
        const char* made = wisp_runtime_directory();
        ASSERT_NE(made, nullptr);
        std::string path = made;
        struct stat status;
        // Uses lstat, because stat would follow a symbolic link and report the directory behind
        // it.
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        // Made while the directory is still in order and not yet written to. The write below
        // therefore has to connect first, and its refusal comes from the directory and not from a
        // missing port.
        port_id existing = create_port(10, "made before the change");
        ASSERT_GT(existing, 0);

        change.apply(path);
        EXPECT_EQ(wisp_runtime_directory(), nullptr);
        EXPECT_EQ(create_port(10, "refused"), B_PERMISSION_DENIED);
        EXPECT_EQ(Write(existing, 1, "refused"), B_PERMISSION_DENIED);
        EXPECT_EQ(remove_runtime_directory(), B_PERMISSION_DENIED);
        // Must come before the cleanup, since removing the directory is refused as long as the
        // change is in place.
        change.undo(path);

        EXPECT_EQ(delete_port(existing), B_OK);
        EXPECT_EQ(remove_runtime_directory(), B_OK);
        EXPECT_NE(lstat(path.c_str(), &status), 0);
    }
    setenv("WISP_NAMESPACE", testNamespace.c_str(), 1);
}

}  // namespace
