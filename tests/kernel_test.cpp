// The kernel kit on Linux: areas over shared memory, namespaces, threads and teams, atomic
// operations, clocks and the debugger call.
#include <OS.h>
#include <WispNamespace.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace {

using wisp_test::RunInChild;

constexpr uint32 kReadWrite = B_READ_AREA | B_WRITE_AREA;
constexpr uid_t kOtherUser = 12345;

// Asks the kernel directly, so the tests have an id to compare with that does not come from
// find_thread or its cache.
pid_t KernelThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Uses EXPECT and not ASSERT because gtest's fatal checks return without a value and so need a
// void function.
std::string ObjectName(const char* areaName) {
    char name[512];
    EXPECT_EQ(wisp_area_object_name(areaName, name, sizeof(name)), B_OK);
    return name;
}

// Opens the shared memory object behind an area, to change it the way someone else could.
int OpenObjectOf(const char* areaName) { return shm_open(ObjectName(areaName).c_str(), O_RDWR, 0); }

// Each test's areas carry the test's name, and are removed when it ends.
class AreaTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so no shared memory object outlives it.
    // Results are ignored, since a test may have removed the name itself or never created anything
    // under it.
    void TearDown() override {
        for (const std::string& name : fNames) remove_area_name(name.c_str());
    }

    // Builds the area name from the running test's name plus the suffix and records it for
    // TearDown. The pointer belongs to a string inside fNames, so use it only until the next call
    // of Name, which may move the strings.
    const char* Name(const char* suffix = "") {
        fNames.push_back(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix);
        return fNames.back().c_str();
    }

    area_id Create(const char* name, void** address) {
        *address = nullptr;
        // Leaves the choice of address to create_area, and returns either a positive id or a
        // negative error that the caller checks.
        return create_area(name, address, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite);
    }

private:
    std::vector<std::string> fNames;
};

TEST_F(AreaTest, CloneSharesTheMemoryOfTheCreatedArea) {
    const char* name = Name();
    void* address = nullptr;
    area_id created = Create(name, &address);
    ASSERT_GT(created, 0);
    ASSERT_NE(address, nullptr);
    auto* words = static_cast<int32*>(address);
    words[10] = 1234;

    area_id found = find_area(name);
    ASSERT_GT(found, 0);
    EXPECT_EQ(find_area(name), found);  // the same name found again, the same id
    void* cloneAddress = nullptr;
    // The source is picked by the id in the last argument; the name given here is only the clone's
    // own, as the info check below shows.
    area_id clone = clone_area("the clone", &cloneAddress, B_ANY_ADDRESS, kReadWrite, found);
    ASSERT_GT(clone, 0);
    // The two mappings must lie at different addresses, or the checks below would only be reading
    // back the same pointer.
    ASSERT_NE(cloneAddress, address);
    auto* cloneWords = static_cast<int32*>(cloneAddress);
    EXPECT_EQ(cloneWords[10], 1234);
    cloneWords[11] = 99;
    EXPECT_EQ(words[11], 99);

    area_info info;
    ASSERT_EQ(get_area_info(clone, &info), B_OK);
    EXPECT_EQ(info.area, clone);
    EXPECT_STREQ(info.name, "the clone");
    EXPECT_EQ(info.size, size_t{B_PAGE_SIZE});
    EXPECT_EQ(info.address, cloneAddress);
    EXPECT_EQ(info.team, getpid());
    ASSERT_EQ(get_area_info(created, &info), B_OK);
    // The reported name is cut to B_OS_NAME_LENGTH - 1 characters, which leaves room for the
    // terminating null, so a long test name has to be cut the same way here.
    EXPECT_EQ(std::string(info.name), std::string(name).substr(0, B_OS_NAME_LENGTH - 1));
    EXPECT_EQ(info.address, address);

    // The name is taken as long as its object exists, so a second creation fails instead of
    // joining the first.
    void* second = nullptr;
    EXPECT_EQ(Create(name, &second), B_FILE_EXISTS);
    delete_area(clone);
    delete_area(created);
}

TEST_F(AreaTest, ObjectIsPrivateWhateverTheUmask) {
    const char* name = Name();
    // This umask would turn a requested mode of 0600 into 0400, so the 0600 expected below can
    // only come out if create_area does not depend on the umask.
    mode_t previous = umask(0277);
    void* address = nullptr;
    area_id created = Create(name, &address);
    // The umask belongs to the whole process, so it is put back before any ASSERT can leave the
    // test.
    umask(previous);
    ASSERT_GT(created, 0);
    int fd = OpenObjectOf(name);
    ASSERT_GE(fd, 0);
    struct stat status;
    ASSERT_EQ(fstat(fd, &status), 0);
    close(fd);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_uid, geteuid());
    EXPECT_EQ(status.st_size, B_PAGE_SIZE);
    delete_area(created);
}

TEST_F(AreaTest, ChildProcessFindsAndClonesTheArea) {
    const char* name = Name();
    void* address = nullptr;
    area_id created = Create(name, &address);
    ASSERT_GT(created, 0);
    // Volatile makes the compiler read the memory again at the final check, since the write of 222
    // happens in another process.
    auto* words = static_cast<volatile int32*>(address);
    words[0] = 111;

    // The child reports through its result alone: 0 is success, and 1 to 4 tell which step failed.
    int result = RunInChild([name] {
        area_id found = find_area(name);
        if (found < 0) return 1;
        void* cloneAddress = nullptr;
        area_id clone = clone_area(name, &cloneAddress, B_ANY_ADDRESS, kReadWrite, found);
        if (clone < 0) return 2;
        auto* cloneWords = static_cast<volatile int32*>(cloneAddress);
        if (cloneWords[0] != 111) return 3;
        cloneWords[1] = 222;
        return delete_area(clone) == B_OK ? 0 : 4;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(words[1], 222);
    delete_area(created);
}

// Someone may have put an object under the area's name, or changed ours: what is not the
// user's own, is open to others or has the wrong size is refused, by find_area and by a
// clone_area of an id found before the change alike.
struct ObjectChange {
    // Serves both as the trace text and as the suffix of the area's name, so it must differ from
    // row to row.
    const char* what;
    // Gets an open descriptor of the object and changes the object behind the area's back.
    void (*apply)(int fd);
    status_t expected;  // B_OK: the object is still usable
    // Giving an object to another user takes privileges, so such a row is skipped unless the test
    // runs as root.
    bool needsRoot;
};

// Sizes are judged in whole pages: 100 bytes and a page plus one byte are bad values, 0 means the
// creator has not sized it yet, and two pages are fine. The "(void)!" form discards results that
// the compiler would otherwise warn about.
const ObjectChange kObjectChanges[] = {
    {"readable by all", [](int fd) { fchmod(fd, 0644); }, B_PERMISSION_DENIED, false},
    {"writable by the group", [](int fd) { fchmod(fd, 0620); }, B_PERMISSION_DENIED, false},
    {"owned by another user", [](int fd) { (void)!fchown(fd, kOtherUser, kOtherUser); },
     B_PERMISSION_DENIED, true},
    {"100 bytes", [](int fd) { (void)!ftruncate(fd, 100); }, B_BAD_VALUE, false},
    {"a page and a byte", [](int fd) { (void)!ftruncate(fd, B_PAGE_SIZE + 1); }, B_BAD_VALUE,
     false},
    {"no size yet", [](int fd) { (void)!ftruncate(fd, 0); }, B_BUSY, false},
    {"two pages", [](int fd) { (void)!ftruncate(fd, 2 * B_PAGE_SIZE); }, B_OK, false},
};

TEST_F(AreaTest, ForeignOrBrokenObjectIsRefused) {
    for (const ObjectChange& change : kObjectChanges) {
        SCOPED_TRACE(change.what);
        if (change.needsRoot && geteuid() != 0) continue;
        const char* name = Name(change.what);
        void* address = nullptr;
        area_id created = Create(name, &address);
        ASSERT_GT(created, 0);
        // This id is taken while the object is still good, so the later clone_area can only refuse
        // it by checking the object again.
        area_id foundBefore = find_area(name);
        ASSERT_GT(foundBefore, 0);
        int fd = OpenObjectOf(name);
        ASSERT_GE(fd, 0);
        change.apply(fd);
        close(fd);

        area_id found = find_area(name);
        void* cloneAddress = nullptr;
        // Must give the same answer as find_area, though it starts from an id that was valid when
        // it was handed out.
        area_id clone = clone_area(name, &cloneAddress, B_ANY_ADDRESS, kReadWrite, foundBefore);
        if (change.expected == B_OK) {
            EXPECT_GT(found, 0);
            EXPECT_GT(clone, 0);
        } else {
            EXPECT_EQ(found, change.expected);
            EXPECT_EQ(clone, change.expected);
        }
        // On failure clone holds a negative error and not an id, so there is nothing to delete.
        if (clone > 0) delete_area(clone);
        // The first mapping is deleted without being read again: once the object is cut to 0
        // bytes, touching its pages would raise SIGBUS.
        delete_area(created);
    }
}

TEST_F(AreaTest, ZeroSizeObjectOfTheCreatorIsBusyAndAbsentOneNotFound) {
    const char* name = Name();
    EXPECT_EQ(find_area(name), B_NAME_NOT_FOUND);
    // What another process's create_area leaves between creating the object and sizing it.
    int fd = shm_open(ObjectName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // An object of size 0 is told apart from an absent one: busy means that the creator may still
    // finish it, as the ftruncate below does.
    EXPECT_EQ(find_area(name), B_BUSY);
    void* address = nullptr;
    // Creation never takes over an existing object, even an unsized one.
    EXPECT_EQ(Create(name, &address), B_FILE_EXISTS);
    ASSERT_EQ(ftruncate(fd, B_PAGE_SIZE), 0);
    close(fd);
    // Sizing the same object is enough to make it usable; it did not have to be created anew.
    EXPECT_GT(find_area(name), 0);
}

TEST_F(AreaTest, DeletedAreaReadsAsZerosAndStaysForOthers) {
    const char* name = Name();
    void* address = nullptr;
    area_id created = Create(name, &address);
    ASSERT_GT(created, 0);
    static_cast<int32*>(address)[5] = 77;
    void* cloneAddress = nullptr;
    // A second mapping is needed so that one can be deleted while the other shows that the memory
    // itself lives on.
    area_id clone = clone_area(name, &cloneAddress, B_ANY_ADDRESS, kReadWrite, find_area(name));
    ASSERT_GT(clone, 0);

    ASSERT_EQ(delete_area(clone), B_OK);
    // A thread that still holds the old address reads zeros instead of faulting.
    auto* stale = static_cast<volatile int32*>(cloneAddress);
    EXPECT_EQ(stale[5], 0);
    // The last word of the page is checked too, so the whole page must still be readable; with
    // 4096-byte pages this is index 1023.
    EXPECT_EQ(stale[B_PAGE_SIZE / sizeof(int32) - 1], 0);
    area_info info;
    // The id is dead at once although the address can still be read, and a second delete is
    // refused.
    EXPECT_EQ(get_area_info(clone, &info), B_BAD_VALUE);
    EXPECT_EQ(delete_area(clone), B_BAD_VALUE);

    // Deleting the clone cleared neither the shared memory nor the name: 77 is still there through
    // the first mapping.
    EXPECT_EQ(static_cast<int32*>(address)[5], 77);
    EXPECT_GT(find_area(name), 0);
    delete_area(created);
}

TEST_F(AreaTest, RemovedNameStartsAfreshAndMappingsStay) {
    const char* name = Name();
    void* address = nullptr;
    area_id created = Create(name, &address);
    ASSERT_GT(created, 0);
    static_cast<int32*>(address)[0] = 5;
    // Removing the name leaves the existing mapping alone, like unlinking an open file; only
    // lookups by name stop working.
    ASSERT_EQ(remove_area_name(name), B_OK);
    EXPECT_EQ(remove_area_name(name), B_NAME_NOT_FOUND);
    EXPECT_EQ(find_area(name), B_NAME_NOT_FOUND);
    EXPECT_EQ(static_cast<int32*>(address)[0], 5);

    void* fresh = nullptr;
    area_id recreated = Create(name, &fresh);
    ASSERT_GT(recreated, 0);
    // The old object held 5 here, so a 0 proves that the name now stands for a new object.
    EXPECT_EQ(static_cast<int32*>(fresh)[0], 0);
    delete_area(recreated);
    delete_area(created);
}

TEST_F(AreaTest, BadArgumentsAreRejected) {
    const char* name = Name();
    void* address = nullptr;
    EXPECT_EQ(create_area(nullptr, &address, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite),
              B_BAD_VALUE);
    EXPECT_EQ(create_area(name, nullptr, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite),
              B_BAD_VALUE);
    // Only whole, non-zero multiples of the page size are accepted: nothing, part of a page and
    // one byte too many are each refused.
    for (size_t size : {size_t{0}, size_t{100}, size_t{B_PAGE_SIZE + 1}}) {
        EXPECT_EQ(create_area(name, &address, B_ANY_ADDRESS, size, B_NO_LOCK, kReadWrite),
                  B_BAD_VALUE)
            << size;
    }
    EXPECT_EQ(find_area(name), B_NAME_NOT_FOUND);  // nothing was left behind
    EXPECT_EQ(find_area(nullptr), B_BAD_VALUE);
    // The name and address arguments are good here, so it is the unknown source id that gets
    // refused.
    EXPECT_EQ(clone_area(name, &address, B_ANY_ADDRESS, kReadWrite, 987654), B_BAD_VALUE);
    EXPECT_EQ(delete_area(987654), B_BAD_VALUE);
    EXPECT_EQ(get_area_info(987654, nullptr), B_BAD_VALUE);
}

// Sets WISP_NAMESPACE for the life of the object, then puts back the test's own namespace.
class NamespaceSwitch {
public:
    // Copies the current namespace into a string of its own before setenv overwrites the variable.
    explicit NamespaceSwitch(const std::string& name) : fPrevious(wisp_namespace()) {
        // The final 1 lets setenv replace a value that is already set. The environment is shared
        // by the whole process, so the switch holds for every thread.
        setenv("WISP_NAMESPACE", name.c_str(), 1);
    }
    // Switches that nest are undone in reverse order, each one restoring what it found.
    ~NamespaceSwitch() { setenv("WISP_NAMESPACE", fPrevious.c_str(), 1); }

private:
    std::string fPrevious;
};

TEST(NamespaceTest, NamespaceIsOneEscapedSuffixOfEveryName) {
    std::string user = std::to_string(geteuid());
    std::string pid = std::to_string(getpid());
    struct Case {
        std::string space;
        std::string suffix;  // of the object name and the runtime directory
    };
    // Each escape is the byte in hexadecimal: "/" becomes %2F and the two UTF-8 bytes C3 BC become
    // %C3%BC, while dots stay. With the slashes gone, "../../etc/" cannot lead to another
    // directory. The process id keeps runs at the same time apart.
    const Case cases[] = {
        {"plain-" + pid, "-plain-" + pid},
        {"../../etc/" + pid, "-..%2F..%2Fetc%2F" + pid},
        {"a b:c%" + pid, "-a%20b%3Ac%25" + pid},
        {"\xC3\xBC" + pid, "-%C3%BC" + pid},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.space);
        NamespaceSwitch inNamespace(test.space);
        EXPECT_EQ(std::string(wisp_namespace()), test.space);
        // A plain colon separates the namespace from the area name, which is why a colon inside
        // either one has to be escaped.
        EXPECT_EQ(ObjectName("Wisp Data Exchange"),
                  "/wisp-" + user + test.suffix + ":Wisp%20Data%20Exchange");
        const char* directory = wisp_runtime_directory();
        ASSERT_NE(directory, nullptr);
        EXPECT_EQ(std::string(directory), "/tmp/wisp-" + user + test.suffix);
        // Has to happen while the switch is in force, because the directory's name follows the
        // current namespace.
        EXPECT_EQ(remove_runtime_directory(), B_OK);
    }
    // The default namespace: only the names, nothing is made in it.
    NamespaceSwitch inDefault("");
    EXPECT_STREQ(wisp_namespace(), "");
    // An empty namespace adds no "-" at all, and the slash in the area name is escaped so that
    // only the leading one remains.
    EXPECT_EQ(ObjectName("a/b"), "/wisp-" + user + ":a%2Fb");
}

TEST(NamespaceTest, TestProcessRunsInANamespaceOfItsOwn) {
    EXPECT_EQ(std::string(wisp_namespace()), "test-" + std::to_string(getpid()));
}

TEST(NamespaceTest, AreasOfAnotherNamespaceAreNotSeen) {
    const char* name = "namespace test area";
    void* address = nullptr;
    area_id here = create_area(name, &address, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite);
    ASSERT_GT(here, 0);
    {
        // Lives only until the end of this block, after which the same name means the first area
        // again.
        NamespaceSwitch elsewhere(std::string(wisp_namespace()) + "-other");
        EXPECT_EQ(find_area(name), B_NAME_NOT_FOUND);
        void* otherAddress = nullptr;
        area_id there =
            create_area(name, &otherAddress, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK, kReadWrite);
        EXPECT_GT(there, 0);
        delete_area(there);
        // The name must be removed inside the block; after it, the call would remove the area of
        // the test's own namespace.
        EXPECT_EQ(remove_area_name(name), B_OK);
    }
    EXPECT_GT(find_area(name), 0);
    delete_area(here);
    remove_area_name(name);
}

TEST(ThreadTest, FindThreadIsTheKernelThreadOfTheCaller) {
    EXPECT_EQ(find_thread(nullptr), KernelThreadId());
    // On Linux the main thread's id equals the process id, so this holds only while gtest runs the
    // test on the main thread.
    EXPECT_EQ(find_thread(nullptr), getpid());  // the main thread
    thread_id inOther = 0;
    pid_t kernelIdOfOther = 0;
    // The lambda writes both results by reference; they are read only after join, which makes the
    // writes visible here.
    std::thread other([&] {
        inOther = find_thread(nullptr);
        kernelIdOfOther = KernelThreadId();
    });
    other.join();
    EXPECT_EQ(inOther, kernelIdOfOther);
    EXPECT_NE(inOther, find_thread(nullptr));
}

TEST(ThreadTest, InfoOfTheCallingThread) {
    pthread_setname_np(pthread_self(), "kernel-test");
    thread_info info;
    ASSERT_EQ(get_thread_info(find_thread(nullptr), &info), B_OK);
    EXPECT_EQ(info.thread, KernelThreadId());
    EXPECT_EQ(info.team, getpid());
    EXPECT_STREQ(info.name, "kernel-test");
    EXPECT_EQ(info.state, B_THREAD_RUNNING);
    EXPECT_EQ(info.priority, B_NORMAL_PRIORITY);
    int local = 0;
    // A local variable must lie within the reported stack, with stack_base as the low end and
    // stack_end just past the high one.
    EXPECT_LE(info.stack_base, static_cast<void*>(&local));
    EXPECT_GT(info.stack_end, static_cast<void*>(&local));
    EXPECT_EQ(get_thread_info(find_thread(nullptr), nullptr), B_BAD_VALUE);
}

// The ids are cached per thread: a forked child must not keep its parent's.
int ChildSeesItsOwnIds(thread_id parentThread, team_id parentTeam) {
    thread_info info;
    if (get_thread_info(find_thread(nullptr), &info) != B_OK) return 1;
    if (find_thread(nullptr) != KernelThreadId() || find_thread(nullptr) == parentThread) return 2;
    if (info.thread != KernelThreadId() || info.team != getpid() || info.team == parentTeam) {
        return 3;
    }
    return 0;
}

TEST(ThreadTest, ChildOfForkSeesItsOwnIds) {
    thread_info parent;
    // Also fills this thread's cached ids before the fork, without which the child could not show
    // that stale ones are dropped.
    ASSERT_EQ(get_thread_info(find_thread(nullptr), &parent), B_OK);
    EXPECT_EQ(RunInChild([&] { return ChildSeesItsOwnIds(parent.thread, parent.team); }), 0);

    // Forked from a thread other than the main one, whose cache is filled as well.
    int fromOtherThread = -1;
    std::thread other([&] {
        thread_id self = find_thread(nullptr);
        fromOtherThread = RunInChild([&] { return ChildSeesItsOwnIds(self, parent.team); });
    });
    other.join();
    EXPECT_EQ(fromOtherThread, 0);
}

// A thread of this team with a name, waiting until it is told to end.
class NamedWorker {
public:
    // Returns only after the thread has set its name and stored its id, so both can be looked up
    // at once. The thread's wait releases fLock, which is what lets the constructor go on.
    explicit NamedWorker(const char* name)
        : fThread([this, name] {
              pthread_setname_np(pthread_self(), name);
              std::unique_lock<std::mutex> hold(fLock);
              fId = find_thread(nullptr);
              fChanged.notify_all();
              fChanged.wait(hold, [this] { return fEnd; });
          }) {
        std::unique_lock<std::mutex> hold(fLock);
        fChanged.wait(hold, [this] { return fId != 0; });
    }
    ~NamedWorker() {
        {
            // fEnd is set under the lock so that the worker cannot miss the wakeup between testing
            // the flag and going to sleep.
            std::lock_guard<std::mutex> hold(fLock);
            fEnd = true;
        }
        fChanged.notify_all();
        fThread.join();
    }
    // Needs no lock: fId is written once, before the constructor returns.
    thread_id Id() const { return fId; }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    // 0 means that the thread has not reported yet; real thread ids are positive.
    thread_id fId = 0;
    bool fEnd = false;
    // Must stay the last member: members are initialised in the order of declaration, and the
    // thread uses all the others as soon as it starts.
    std::thread fThread;
};

TEST(ThreadTest, InfoAndNameOfAnotherThreadOfTheTeam) {
    thread_id workerId;
    {
        NamedWorker worker("wisp-worker");
        workerId = worker.Id();
        thread_info info;
        ASSERT_EQ(get_thread_info(workerId, &info), B_OK);
        EXPECT_EQ(info.thread, workerId);
        EXPECT_EQ(info.team, getpid());
        EXPECT_STREQ(info.name, "wisp-worker");
        EXPECT_EQ(find_thread("wisp-worker"), workerId);
    }
    thread_info info;
    // The worker was joined at the end of the block, so its id and its name must both be unknown
    // by now.
    EXPECT_EQ(get_thread_info(workerId, &info), B_BAD_THREAD_ID);
    EXPECT_EQ(find_thread("wisp-worker"), B_NAME_NOT_FOUND);
    EXPECT_EQ(get_thread_info(-5, &info), B_BAD_THREAD_ID);
    EXPECT_EQ(get_thread_info(1, &info), B_BAD_THREAD_ID);  // init: not of this team
}

// Shows whether and how often the spawned function ran; the test below expects it to start at 0.
std::atomic<int> gSpawnedRuns{0};

// Adds the argument to 40, so the result proves that the data arrived: 2 gives 42 and a null
// pointer gives 40.
int32 CountAndReturn(void* data) {
    gSpawnedRuns++;
    return 40 + static_cast<int32>(reinterpret_cast<intptr_t>(data));
}

TEST(ThreadTest, SpawnedThreadRunsFromResumeAndGivesItsResult) {
    thread_id thread = spawn_thread(&CountAndReturn, "a spawned thread with a long name",
                                    B_DISPLAY_PRIORITY, reinterpret_cast<void*>(2));
    ASSERT_GT(thread, 0);
    // Waits 20 milliseconds, to give a thread that started too early the time to show up in the
    // counter.
    snooze(20000);
    EXPECT_EQ(gSpawnedRuns.load(), 0);  // suspended until resumed
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_STREQ(info.name, "a spawned threa");  // the kernel keeps 15 bytes
    EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);
    // The full name still finds the thread, although its info gives only the first 15 characters.
    EXPECT_EQ(find_thread("a spawned thread with a long name"), thread);

    EXPECT_EQ(resume_thread(thread), B_OK);
    // A thread can be resumed only once; until it has been waited for, the id stays known and the
    // error concerns its state.
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
    status_t result = 0;
    EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(gSpawnedRuns.load(), 1);
    // The first wait used up the thread, so from here on its id is unknown to both calls.
    EXPECT_EQ(wait_for_thread(thread, &result), B_BAD_THREAD_ID);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);

    // Waiting for a thread that was never resumed starts it.
    thread_id never = spawn_thread(&CountAndReturn, "never resumed", B_NORMAL_PRIORITY, nullptr);
    ASSERT_GT(never, 0);
    EXPECT_EQ(wait_for_thread(never, &result), B_OK);
    EXPECT_EQ(result, 40);
    EXPECT_EQ(spawn_thread(nullptr, "no function", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
    // The caller's own id is refused; a thread waiting for itself would never return.
    EXPECT_EQ(wait_for_thread(find_thread(nullptr), &result), B_BAD_THREAD_ID);
}

TEST(AtomicTest, EachOperationReturnsThePreviousValue) {
    struct Case {
        const char* name;
        int32 (*operation)(vint32*, int32);
        int32 start, operand, after;
    };
    // Traced by hand: 0x0f | 0x30 is 0x3f, 0x3c & 0x0f is 0x0c, and INT32_MAX plus 1 wraps round
    // to INT32_MIN.
    const Case cases[] = {
        {"add", &atomic_add, 5, 3, 8},
        {"add negative", &atomic_add, 5, -7, -2},
        {"add wraps", &atomic_add, INT32_MAX, 1, INT32_MIN},
        {"or", &atomic_or, 0x0f, 0x30, 0x3f},
        {"and", &atomic_and, 0x3c, 0x0f, 0x0c},
        {"set", &atomic_set, 17, -4, -4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        vint32 value = test.start;
        // The return value is the one from before the operation, so "add" returns 5 and leaves 8.
        EXPECT_EQ(test.operation(&value, test.operand), test.start);
        EXPECT_EQ(value, test.after);
        EXPECT_EQ(atomic_get(&value), test.after);
    }
}

TEST(AtomicTest, ConcurrentOperationsLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kAdds = 100000;
    vint32 counter = 0;
    vint32 bits = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kAdds; i++) atomic_add(&counter, 1);
            atomic_or(&bits, 1 << t);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // 8 threads times 100000 additions make 800000; a separate read and write would lose some of
    // them when threads overlap.
    EXPECT_EQ(atomic_get(&counter), kThreads * kAdds);
    // Each thread sets the bit of its own number, so bits 0 to 7 give 255.
    EXPECT_EQ(atomic_get(&bits), (1 << kThreads) - 1);
}

TEST(TimeTest, RealTimeClockIsTheWallClock) {
    // Both clocks are read between two calls of time, so whole seconds must fall between before
    // and after even if a second ends meanwhile.
    time_t before = time(nullptr);
    bigtime_t microseconds = real_time_clock_usecs();
    uint32 seconds = real_time_clock();
    time_t after = time(nullptr);
    EXPECT_GE(microseconds / 1000000, before);
    EXPECT_LE(microseconds / 1000000, after);
    EXPECT_GE(static_cast<time_t>(seconds), before);
    EXPECT_LE(static_cast<time_t>(seconds), after);
    timespec monotonic;
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    // system_time is read after the monotonic clock, so its whole seconds must not be fewer.
    EXPECT_GE(system_time() / 1000000, monotonic.tv_sec);
}

TEST(DebuggerTest, WritesTheMessageAndReturnsWhenTheTrapIsIgnored) {
    struct sigaction previous;
    struct sigaction ignore = {};
    // SIGTRAP ends the process by default; ignoring it lets debugger return, so that its output
    // can be checked.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTRAP, &ignore, &previous);
    ::testing::internal::CaptureStderr();
    debugger("stop here");
    debugger("msg.Flatten failed!\n");
    std::string written = ::testing::internal::GetCapturedStderr();
    sigaction(SIGTRAP, &previous, nullptr);
    // A newline is added only where the message lacks one: "stop here" gets one, and the second
    // message keeps its single one.
    EXPECT_EQ(written, "stop here\nmsg.Flatten failed!\n");
}

// Atomic because it is changed inside a signal handler.
std::atomic<int> gTraps{0};

TEST(DebuggerTest, RaisesSigtrap) {
    struct sigaction previous;
    struct sigaction count = {};
    // The lambda captures nothing, so it converts to the plain function pointer that sa_handler
    // needs.
    count.sa_handler = [](int) { gTraps++; };
    sigaction(SIGTRAP, &count, &previous);
    ::testing::internal::CaptureStderr();
    debugger("trap");
    ::testing::internal::GetCapturedStderr();
    // The old handler is put back before the check, so later tests find SIGTRAP as it was.
    sigaction(SIGTRAP, &previous, nullptr);
    EXPECT_EQ(gTraps.load(), 1);
}

}  // namespace
