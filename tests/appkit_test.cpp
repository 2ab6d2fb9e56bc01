// The application kit: the looper's lock and message loop, messengers, runners, the
// application's record, the roster's recent lists, clipboards, queues and property tables.
#include <AppInfo.h>
#include <Application.h>
#include <Clipboard.h>
#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <PropertyInfo.h>
#include <Roster.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Posting this code to a looper brings it to its QuitRequested hook. RecordingLooper records the
// same code from there, so a quit request counts as one delivery in the journal.
constexpr uint32 kQuitRequested = '_QRQ';
constexpr uint32 kPing = 'ping';
constexpr uint32 kPong = 'pong';

thread_id ThisThread() { return find_thread(NULL); }

// Polls until the condition holds; the deadline is only there so that a broken loop fails
// the test instead of hanging it.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What a handler received, from whichever thread delivered it.
struct Delivery {
    // An owned copy of the name, so that a delivery can still be compared after its handler or
    // looper is gone.
    std::string handler;
    uint32 what;
    thread_id thread;
};

// The meeting point between looper threads, which record, and the test's thread, which waits and
// compares. Handlers and loopers keep a bare pointer to it, so a journal has to outlive all
// deliveries to them.
class Journal {
public:
    void Record(const char* handler, uint32 what) {
        std::lock_guard<std::mutex> guard(fMutex);
        // ThisThread is evaluated here, in the delivering thread, and that is how the tests can
        // tell which thread ran the handler. A handler without a name is stored as an empty
        // string, because std::string cannot be built from NULL.
        fDeliveries.push_back({handler != NULL ? handler : "", what, ThisThread()});
    }
    std::vector<Delivery> Deliveries() const {
        std::lock_guard<std::mutex> guard(fMutex);
        // Copied while the lock is held, so the caller can walk the result while the looper goes
        // on recording.
        return fDeliveries;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> guard(fMutex);
        return fDeliveries.size();
    }
    bool WaitForCount(size_t count) const {
        // Succeeds at count or more, so it cannot show that too many messages came; tests that
        // care compare Count afterwards. The mutex is taken only inside each Count call, which
        // leaves Record free to run between polls.
        return WaitUntil([&] { return Count() >= count; });
    }

private:
    mutable std::mutex fMutex;
    std::vector<Delivery> fDeliveries;
};

class RecordingHandler : public BHandler {
public:
    RecordingHandler(const char* name, Journal* journal) : BHandler(name), fJournal(journal) {}
    void MessageReceived(BMessage* message) override { fJournal->Record(Name(), message->what); }

private:
    Journal* fJournal;
};

// Records what reaches the looper itself, may refuse to quit, and tells when it is deleted.
class RecordingLooper : public BLooper {
public:
    // Neither pointer is owned. deleted may be NULL when a test does not follow the looper's end;
    // otherwise the flag has to outlive the looper, since the destructor writes to it.
    RecordingLooper(const char* name, Journal* journal, std::atomic<bool>* deleted)
        : BLooper(name), fJournal(journal), fDeleted(deleted) {}
    ~RecordingLooper() override {
        if (fDeleted != NULL) *fDeleted = true;
    }
    void MessageReceived(BMessage* message) override { fJournal->Record(Name(), message->what); }
    bool QuitRequested() override {
        // Recorded before the answer is given, so a refused request shows up in the journal as
        // well as an accepted one.
        fJournal->Record("QuitRequested", kQuitRequested);
        return fAgreesToQuit;
    }
    // Atomic because the test's thread changes it while the looper's thread may be reading it in
    // QuitRequested.
    std::atomic<bool> fAgreesToQuit{true};

private:
    Journal* fJournal;
    std::atomic<bool>* fDeleted;
};

// --- The looper's lock ---------------------------------------------------------------------

TEST(LooperLockTest, HeldOnlyByTheLockingThreadAndRecursive) {
    // Loopers in these tests are made with new and have no matching delete: Quit destroys them,
    // and the calling thread must hold the lock when it calls Quit.
    BLooper* looper = new BLooper("lock");
    // A new looper comes out of its constructor locked by the creating thread.
    EXPECT_TRUE(looper->IsLocked());
    EXPECT_EQ(looper->CountLocks(), 1);
    EXPECT_EQ(looper->LockingThread(), ThisThread());
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(looper->CountLocks(), 2);
    // Nested locks by one thread count as a single request: CountLocks is 2 here,
    // CountLockRequests still 1. The next test shows that a waiting thread adds another.
    EXPECT_EQ(looper->CountLockRequests(), 1);

    std::thread other([looper] {
        EXPECT_FALSE(looper->IsLocked());
        // A timeout of 0 only tries and reports B_WOULD_BLOCK, while 1000 microseconds are really
        // waited out and end in B_TIMED_OUT. Neither attempt may leave a request behind, which the
        // final count of 0 confirms.
        EXPECT_EQ(looper->LockWithTimeout(0), B_WOULD_BLOCK);
        EXPECT_EQ(looper->LockWithTimeout(1000), B_TIMED_OUT);
        looper->Unlock();  // not the owner: changes nothing
    });
    other.join();
    EXPECT_EQ(looper->CountLocks(), 2);
    EXPECT_EQ(looper->LockingThread(), ThisThread());

    // Two unlocks are needed, one for the constructor's lock and one for the Lock call above;
    // after the first the looper still belongs to this thread.
    looper->Unlock();
    EXPECT_TRUE(looper->IsLocked());
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());
    EXPECT_EQ(looper->CountLocks(), 0);
    EXPECT_EQ(looper->LockingThread(), -1);
    EXPECT_EQ(looper->CountLockRequests(), 0);

    // Both locks were given back above, so the looper has to be locked again before Quit.
    ASSERT_TRUE(looper->Lock());
    looper->Quit();  // never run: deleted at once
}

TEST(LooperLockTest, CountLockRequestsCountsTheWaitingThread) {
    BLooper* looper = new BLooper("contended");
    std::atomic<thread_id> waiter{-1};
    std::atomic<bool> release{false};
    std::thread other([&] {
        // Stored before Lock blocks, so the id is already there when the main thread compares it
        // with the looper's new owner.
        waiter = ThisThread();
        ASSERT_TRUE(looper->Lock());
        EXPECT_TRUE(looper->IsLocked());
        // Keeps the lock until the main thread has made its checks from outside. Without this wait
        // the looper could be free again before LockingThread was read.
        WaitUntil([&] { return release.load(); });
        looper->Unlock();
    });

    // Not ASSERT: the waiter must get the lock and end whatever happens here.
    EXPECT_TRUE(WaitUntil([&] { return looper->CountLockRequests() == 2; }));
    EXPECT_EQ(looper->LockingThread(), ThisThread());
    // This thread holds only the constructor's lock, so a single Unlock hands the looper over.
    looper->Unlock();

    // The waiter owns it now; this thread does not, although it locked first.
    EXPECT_TRUE(WaitUntil([&] { return looper->LockingThread() == waiter; }));
    EXPECT_FALSE(looper->IsLocked());
    EXPECT_EQ(looper->CountLocks(), 1);
    EXPECT_EQ(looper->CountLockRequests(), 1);
    release = true;
    // Joining first makes sure that the waiter's Unlock has happened before the request count is
    // expected to be 0.
    other.join();

    EXPECT_EQ(looper->CountLockRequests(), 0);
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

// --- The message loop ----------------------------------------------------------------------

class LooperLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The constructor leaves the looper locked by this thread, so the handlers can be added
        // without a call to Lock. They take indexes 1 and 2, after the looper itself at 0.
        looper = new RecordingLooper("loop", &journal, &deleted);
        looper->AddHandler(&first);
        looper->AddHandler(&second);
    }
    void TearDown() override {
        // The flag is tested first because looper points to freed memory once a test has let it
        // quit. Quit has to come before the fixture's members go away, as the looper's thread may
        // still be using the handlers and the journal.
        if (!deleted && looper->Lock()) looper->Quit();
        EXPECT_TRUE(deleted);
    }

    // Declared first so that it is destroyed last: both handlers below are built with its address.
    Journal journal;
    std::atomic<bool> deleted{false};
    RecordingLooper* looper = nullptr;
    RecordingHandler first{"first", &journal};
    RecordingHandler second{"second", &journal};
};

TEST_F(LooperLoopTest, RunDispatchesPostedMessagesInOrderOnTheLooperThread) {
    EXPECT_EQ(looper->Thread(), -1);
    EXPECT_EQ(looper->CountHandlers(), 3);  // the looper is its own first handler
    EXPECT_EQ(looper->HandlerAt(1), &first);
    EXPECT_EQ(first.Looper(), looper);

    // Posted before Run: they wait in the port.
    BMessage ping(kPing);
    // The four posts take different routes: a named handler with a whole message, a named handler
    // with only a code, no handler argument, which means the looper, and an explicit NULL, which
    // means the preferred handler.
    ASSERT_EQ(looper->PostMessage(&ping, &second), B_OK);
    ASSERT_EQ(looper->PostMessage(kPong, &first), B_OK);
    ASSERT_EQ(looper->PostMessage(kPing), B_OK);  // the looper itself
    looper->SetPreferredHandler(&second);
    ASSERT_EQ(looper->PostMessage(kPong, NULL), B_OK);  // the preferred handler

    const thread_id thread = looper->Run();
    EXPECT_EQ(looper->Thread(), thread);
    EXPECT_NE(thread, ThisThread());
    EXPECT_EQ(BLooper::LooperForThread(thread), looper);
    EXPECT_FALSE(looper->IsLocked());  // Run released the constructor's lock

    // The four messages are handled on another thread, so the journal must fill up before it is
    // copied. One thread takes them from the port in turn, which makes their order predictable.
    ASSERT_TRUE(journal.WaitForCount(4));
    const std::vector<Delivery> got = journal.Deliveries();
    const Delivery expected[] = {{"second", kPing, thread},
                                 {"first", kPong, thread},
                                 {"loop", kPing, thread},
                                 {"second", kPong, thread}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(got[i].handler, expected[i].handler) << i;
        EXPECT_EQ(got[i].what, expected[i].what) << i;
        EXPECT_EQ(got[i].thread, expected[i].thread) << i;
    }

    RecordingHandler stranger("stranger", &journal);
    // The stranger was never added to this looper, so the post is refused at the call and nothing
    // is queued.
    EXPECT_EQ(looper->PostMessage(kPing, &stranger), B_MISMATCHED_VALUES);
}

TEST_F(LooperLoopTest, FiltersSkipAndRetarget) {
    // A filter hook decides by its return value: B_SKIP_MESSAGE ends the message's delivery,
    // B_DISPATCH_MESSAGE lets it go on.
    auto skipPing = [](BMessage*, BHandler**, BMessageFilter*) { return B_SKIP_MESSAGE; };
    // The hook redirects a message by writing through target. Index 2 is the fixture's second
    // handler, as the looper is 0 and first is 1; Looper() works here only because the filter has
    // been attached by then.
    auto toSecond = [](BMessage*, BHandler** target, BMessageFilter* filter) {
        *target = filter->Looper()->HandlerAt(2);
        return B_DISPATCH_MESSAGE;
    };
    BMessageFilter* common = new BMessageFilter(kPing, skipPing);
    // No command is given, so this filter takes any code that arrives by the right delivery and
    // source, as FiltersAnyCommand confirms below.
    BMessageFilter* retarget = new BMessageFilter(B_PROGRAMMED_DELIVERY, B_LOCAL_SOURCE, toSecond);
    // Filters for dropped or remote messages never see a posted one.
    BMessageFilter* dropped = new BMessageFilter(B_DROPPED_DELIVERY, B_ANY_SOURCE, skipPing);
    EXPECT_EQ(retarget->Looper(), nullptr);
    looper->AddCommonFilter(common);
    first.AddFilter(retarget);
    first.AddFilter(dropped);
    EXPECT_EQ(common->Looper(), looper);
    // Adding a filter to a handler is enough to tie it to that handler's looper; before AddFilter
    // it had none.
    EXPECT_EQ(retarget->Looper(), looper);
    EXPECT_TRUE(retarget->FiltersAnyCommand());
    EXPECT_EQ(common->Command(), kPing);

    // If the common filter let this through, retarget would pass it on and the journal would read
    // second, second, loop. The check of got[1] would then fail.
    looper->PostMessage(kPing, &first);  // skipped by the common filter
    looper->PostMessage(kPong, &first);  // handed to the second handler
    // The filters on first do not apply here, because this message is not addressed to it.
    looper->PostMessage(kPong);          // reaches the looper
    looper->Run();

    ASSERT_TRUE(journal.WaitForCount(2));
    const std::vector<Delivery> got = journal.Deliveries();
    EXPECT_EQ(got[0].handler, "second");
    EXPECT_EQ(got[1].handler, "loop");
}

TEST_F(LooperLoopTest, QuitRequestedEndsTheLoopOnlyWhenTheLooperAgrees) {
    looper->Run();
    looper->fAgreesToQuit = false;
    looper->PostMessage(kQuitRequested);
    looper->PostMessage(kPing);
    // The two deliveries are the refused quit request and the ping posted after it. The ping is
    // the proof that the loop went on after the refusal.
    ASSERT_TRUE(journal.WaitForCount(2));
    EXPECT_FALSE(deleted);

    looper->fAgreesToQuit = true;
    // Made while the looper still exists, so that the later checks show what happens to a
    // messenger whose target disappears.
    BMessenger messenger(looper);
    EXPECT_TRUE(messenger.IsValid());
    looper->PostMessage(kQuitRequested);
    // From here on looper dangles. Only its value is used below, never what it points to.
    ASSERT_TRUE(WaitUntil([&] { return deleted.load(); }));
    // The subclass's destructor runs before ~BLooper unregisters the looper, so the messenger
    // turns invalid a moment after `deleted` is set.
    EXPECT_TRUE(WaitUntil([&] { return !messenger.IsValid(); }));
    EXPECT_EQ(messenger.SendMessage(kPing), B_BAD_PORT_ID);
    // Starts out non-null so that the check below proves Target has overwritten it with NULL.
    BLooper* gone = looper;
    EXPECT_EQ(messenger.Target(&gone), nullptr);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(LooperLoopTest, QuitFromAnotherThreadHandlesWhatWasPostedFirst) {
    looper->Run();
    for (int i = 0; i < 20; i++) looper->PostMessage(kPing, &first);
    ASSERT_TRUE(looper->Lock());
    looper->Quit();  // waits for the loop and the deletion
    EXPECT_TRUE(deleted);
    // No wait is needed, since Quit returned only after the loop had ended. Exactly 20 also shows
    // that Quit does not ask QuitRequested, which would have recorded a 21st entry.
    EXPECT_EQ(journal.Count(), 20u);
}

// --- Messengers ----------------------------------------------------------------------------

TEST_F(LooperLoopTest, MessengerSendsToItsHandlerAndKnowsItsTarget) {
    status_t status = B_ERROR;
    // With no looper given, the messenger takes it from the handler, so the handler must already
    // belong to one.
    BMessenger toSecond(&second, NULL, &status);
    EXPECT_EQ(status, B_OK);
    EXPECT_TRUE(toSecond.IsValid());
    EXPECT_TRUE(toSecond.IsTargetLocal());
    EXPECT_EQ(toSecond.Team(), getpid());
    BLooper* targetLooper = NULL;
    EXPECT_EQ(toSecond.Target(&targetLooper), &second);
    EXPECT_EQ(targetLooper, looper);

    BMessenger preferred(NULL, looper);
    // A null result does not mean an invalid messenger here: the looper is still reported, and the
    // handler is left open until delivery.
    EXPECT_EQ(preferred.Target(&targetLooper), nullptr);  // the preferred handler
    EXPECT_EQ(targetLooper, looper);

    RecordingHandler loose("loose", &journal);
    BMessenger toLoose(&loose, NULL, &status);
    // Without a looper there is no port to send to, so construction fails with B_BAD_HANDLER.
    EXPECT_EQ(status, B_BAD_HANDLER);
    EXPECT_FALSE(toLoose.IsValid());
    BLooper* other = new BLooper("other");
    // The handler belongs to the fixture's looper and not to this one; the constructor reports the
    // contradiction instead of choosing either.
    BMessenger mismatched(&first, other, &status);
    EXPECT_EQ(status, B_MISMATCHED_VALUES);
    other->Quit();

    looper->Run();
    ASSERT_EQ(toSecond.SendMessage(kPing), B_OK);
    ASSERT_EQ(preferred.SendMessage(kPong), B_OK);
    ASSERT_TRUE(journal.WaitForCount(2));
    EXPECT_EQ(journal.Deliveries()[0].handler, "second");
    // No preferred handler was set in this test, so the message falls back to the looper itself.
    EXPECT_EQ(journal.Deliveries()[1].handler, "loop");

    // A handler that left its looper is no longer a target.
    ASSERT_TRUE(looper->Lock());
    EXPECT_TRUE(looper->RemoveHandler(&second));
    looper->Unlock();
    // The messenger notices that the handler has gone but keeps its looper, so the two results
    // have to be read separately.
    EXPECT_EQ(toSecond.Target(&targetLooper), nullptr);
    EXPECT_EQ(targetLooper, looper);
}

TEST(MessengerTest, WithoutTargetIsInvalid) {
    BMessenger messenger;
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_FALSE(messenger.IsTargetLocal());
    EXPECT_EQ(messenger.Team(), -1);
    // An arbitrary non-null value that is never dereferenced; it shows that Target clears the
    // output even when there is no target.
    BLooper* looper = reinterpret_cast<BLooper*>(1);
    EXPECT_EQ(messenger.Target(&looper), nullptr);
    EXPECT_EQ(looper, nullptr);
    EXPECT_EQ(messenger.SendMessage(kPing), B_BAD_PORT_ID);
    // Left without a value on purpose of the check below: the constructor has to set it on failure
    // too.
    status_t status;
    BMessenger bySignature("application/x-vnd.nobody", -1, &status);
    EXPECT_EQ(status, B_BAD_VALUE);
    EXPECT_FALSE(bySignature.IsValid());
}

TEST(InvokerTest, InvokeSendsItsMessageToItsTarget) {
    Journal journal;
    RecordingLooper* looper = new RecordingLooper("invoked", &journal, NULL);
    RecordingHandler handler("target", &journal);
    looper->AddHandler(&handler);
    looper->Run();

    BInvoker invoker;
    EXPECT_EQ(invoker.Message(), nullptr);
    EXPECT_EQ(invoker.Command(), 0u);
    EXPECT_EQ(invoker.Timeout(), B_INFINITE_TIMEOUT);
    EXPECT_FALSE(invoker.IsTargetLocal());
    // The two ways to fail differ: without a message Invoke gives B_BAD_VALUE, and with a message
    // but no target it gives the messenger's B_BAD_PORT_ID.
    EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);

    // The invoker takes over the message and deletes it, so the test keeps no pointer to it.
    invoker.SetMessage(new BMessage(kPing));
    EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);  // no target yet
    ASSERT_EQ(invoker.SetTarget(&handler), B_OK);
    EXPECT_EQ(invoker.Command(), kPing);
    EXPECT_TRUE(invoker.IsTargetLocal());
    EXPECT_EQ(invoker.Target(), &handler);
    invoker.SetHandlerForReply(&handler);
    EXPECT_EQ(invoker.HandlerForReply(), &handler);
    invoker.SetTimeout(0);
    EXPECT_EQ(invoker.Timeout(), 0);

    EXPECT_EQ(invoker.Invoke(), B_OK);
    BMessage other(kPong);
    // A message passed in is sent in place of the invoker's own, to the same target.
    EXPECT_EQ(invoker.Invoke(&other), B_OK);
    ASSERT_TRUE(journal.WaitForCount(2));
    EXPECT_EQ(journal.Deliveries()[0].what, kPing);
    EXPECT_EQ(journal.Deliveries()[1].what, kPong);
    EXPECT_EQ(journal.Deliveries()[1].handler, "target");

    // The looper is running, so one lock covers both the removal of the handler and Quit.
    ASSERT_TRUE(looper->Lock());
    looper->RemoveHandler(&handler);
    looper->Quit();
}

// --- Message runners -----------------------------------------------------------------------

TEST(MessageRunnerTest, DeliversCountMessagesThenFinishes) {
    Journal journal;
    std::atomic<bool> deleted{false};
    RecordingLooper* looper = new RecordingLooper("timed", &journal, &deleted);
    looper->Run();

    BMessage tick(kPing);
    // Three messages, one every 5000 microseconds, take about 15 ms in all. The 50 ms pause below
    // is therefore ten more intervals in which an extra one would show up.
    BMessageRunner runner(BMessenger(looper), &tick, 5000, 3);
    ASSERT_EQ(runner.InitCheck(), B_OK);
    ASSERT_TRUE(journal.WaitForCount(3));
    // A few more intervals: no fourth message comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(journal.Count(), 3u);
    for (const Delivery& delivery : journal.Deliveries()) EXPECT_EQ(delivery.what, kPing);

    bigtime_t interval = 0;
    int32 count = 0;
    // A runner that has sent its last message answers like one that never started, although
    // InitCheck succeeded earlier.
    EXPECT_EQ(runner.GetInfo(&interval, &count), B_BAD_VALUE);  // finished
    EXPECT_EQ(runner.SetCount(2), B_BAD_VALUE);

    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

TEST(MessageRunnerTest, SetCountAndSetIntervalChangeARunningRunner) {
    Journal journal;
    RecordingLooper* looper = new RecordingLooper("retimed", &journal, NULL);
    looper->Run();

    BMessage tick(kPong);
    // 3600000000 microseconds are 3600 seconds. No message can come by itself during the test, so
    // the values read back are not disturbed by a delivery.
    BMessageRunner runner(BMessenger(looper), tick, 3600000000LL);  // an hour, without end
    bigtime_t interval = 0;
    int32 count = 0;
    ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
    EXPECT_EQ(interval, 3600000000LL);
    EXPECT_EQ(count, -1);

    ASSERT_EQ(runner.SetCount(2), B_OK);
    ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
    EXPECT_EQ(count, 2);
    // The new interval has to replace the wait already under way. If it only counted from the next
    // message on, the first would still be an hour off and WaitForCount would give up after ten
    // seconds.
    ASSERT_EQ(runner.SetInterval(2000), B_OK);
    ASSERT_TRUE(journal.WaitForCount(2));
    // Polled because the second message can be recorded a little before the runner counts as
    // finished.
    ASSERT_TRUE(WaitUntil([&] { return runner.GetInfo(&interval, &count) == B_BAD_VALUE; }));
    EXPECT_EQ(journal.Count(), 2u);

    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

TEST(MessageRunnerTest, InitCheckFailsForWhatCannotBeSent) {
    BLooper* looper = new BLooper("unused");
    BMessage tick(kPing);
    // Each case spoils one argument and keeps the others valid, so a failure points at the one
    // check that is missing.
    struct Case {
        const char* name;
        BMessenger target;
        const BMessage* message;
        bigtime_t interval;
        int32 count;
    } cases[] = {
        {"no message", BMessenger(looper), NULL, 1000, 1},
        {"no target", BMessenger(), &tick, 1000, 1},
        {"zero interval", BMessenger(looper), &tick, 0, 1},
        {"zero count", BMessenger(looper), &tick, 1000, 0},
    };
    for (const Case& c : cases) {
        BMessageRunner runner(c.target, c.message, c.interval, c.count);
        EXPECT_EQ(runner.InitCheck(), B_BAD_VALUE) << c.name;
        bigtime_t interval = 0;
        int32 count = 0;
        EXPECT_EQ(runner.GetInfo(&interval, &count), B_BAD_VALUE) << c.name;
        // A failed GetInfo leaves the caller's variable as it was.
        EXPECT_EQ(interval, 0) << c.name;
    }
    looper->Quit();
}

// --- The application -----------------------------------------------------------------------

constexpr char kSignature[] = "application/x-vnd.wisp-appkit-test";

class QuittingApp : public BApplication {
public:
    QuittingApp() : BApplication(kSignature) {}
    // Runs inside Run, so the values seen there are stored for the test to check afterwards. The
    // quit request is what makes Run return; without it the test would never end.
    void ReadyToRun() override {
        launchingInReadyToRun = IsLaunching();
        readyThread = ThisThread();
        PostMessage(kQuitRequested);
    }
    bool launchingInReadyToRun = false;
    thread_id readyThread = -1;
};

TEST(ApplicationTest, GetAppInfoDescribesThisProcess) {
    BApplication app(kSignature);
    ASSERT_EQ(app.InitCheck(), B_OK);
    EXPECT_EQ(be_app, &app);
    EXPECT_TRUE(be_app_messenger.IsValid());
    EXPECT_NE(be_clipboard, nullptr);

    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.team, getpid());
    EXPECT_EQ(info.thread, ThisThread());  // the thread that will run it: the main thread
    // On Linux the main thread's id equals the process id, so this holds only while the tests run
    // on the main thread.
    EXPECT_EQ(info.thread, getpid());
    EXPECT_EQ(info.port, -1);
    EXPECT_EQ(info.flags, static_cast<uint32>(B_MULTIPLE_LAUNCH | B_ARGV_ONLY));
    EXPECT_STREQ(info.signature, kSignature);

    char path[PATH_MAX];
    // readlink does not terminate its result; one byte is kept back so that the terminator below
    // always fits.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    ASSERT_GT(length, 0);
    path[length] = '\0';
    // Splits the path at its last slash. For /a/b/test the name is compared with "test", and after
    // the cut /a/b is left for stat.
    char* slash = strrchr(path, '/');
    ASSERT_NE(info.ref.name, nullptr);
    EXPECT_STREQ(info.ref.name, slash + 1);
    *slash = '\0';
    struct stat directory;
    ASSERT_EQ(stat(path, &directory), 0);
    // The ref names its directory by inode and device number and not by path, so both are compared
    // with what stat reports.
    EXPECT_EQ(info.ref.directory, static_cast<int64>(directory.st_ino));
    EXPECT_EQ(info.ref.device, static_cast<int32>(directory.st_dev));

    EXPECT_TRUE(app.IsLaunching());
    EXPECT_FALSE(app.IsCursorHidden());
    app.HideCursor();
    EXPECT_TRUE(app.IsCursorHidden());
    app.ShowCursor();
    EXPECT_FALSE(app.IsCursorHidden());
    EXPECT_EQ(app.CountWindows(), 0);
    EXPECT_EQ(app.WindowAt(0), nullptr);
}

TEST(ApplicationTest, RunOnTheCallingThreadUntilQuit) {
    // An application can live on the stack, unlike the loopers above: its Run loops on the calling
    // thread, and quitting returns from Run with the object still alive.
    QuittingApp app;
    ASSERT_TRUE(app.IsLocked());
    const thread_id thread = app.Run();
    EXPECT_EQ(thread, ThisThread());
    EXPECT_EQ(app.readyThread, ThisThread());
    EXPECT_TRUE(app.launchingInReadyToRun);
    EXPECT_FALSE(app.IsLaunching());
    EXPECT_TRUE(app.IsLocked());  // the caller's lock is back
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.thread, thread);
}

TEST(ApplicationTest, BadSignatureAndSecondApplicationFail) {
    status_t error = B_OK;
    BApplication bad("text/plain", &error);
    EXPECT_EQ(error, B_BAD_VALUE);
    EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
    // A failed application does not become be_app. That is why first can be created below while
    // bad still exists.
    EXPECT_EQ(be_app, nullptr);
    app_info info;
    EXPECT_EQ(bad.GetAppInfo(&info), B_BAD_VALUE);

    BApplication first(kSignature);
    BApplication second(kSignature, &error);
    EXPECT_EQ(error, B_ALREADY_RUNNING);
    // The refused second application must leave the global pointer with the first.
    EXPECT_EQ(be_app, &first);
}

// --- The roster ----------------------------------------------------------------------------

TEST(RosterTest, ActiveAppIsThisProcessApplication) {
    app_info info;
    // The roster answers even without an application. This check needs every earlier test to have
    // destroyed its own.
    EXPECT_EQ(be_roster->GetActiveAppInfo(&info), B_ERROR);  // no be_app yet
    {
        BApplication app(kSignature);
        ASSERT_EQ(be_roster->GetActiveAppInfo(&info), B_OK);
        EXPECT_EQ(info.team, getpid());
        EXPECT_STREQ(info.signature, kSignature);
        EXPECT_TRUE(be_roster->IsRunning(kSignature));
        EXPECT_EQ(be_roster->TeamFor("application/x-vnd.someone-else"), B_ERROR);
        EXPECT_EQ(be_roster->GetRunningAppInfo(getpid() + 1, &info), B_BAD_TEAM_ID);
    }
    EXPECT_EQ(be_roster->GetActiveAppInfo(&info), B_ERROR);
}

TEST(RosterTest, RecentDocumentsMostRecentFirstOncePerRef) {
    // The lists belong to be_roster, which outlives the test, so documents or folders added by
    // another test in this process would change the expected results.
    const entry_ref a(1, 10, "a.txt"), b(1, 10, "b.txt"), c(1, 11, "c.txt");
    be_roster->AddToRecentDocuments(&a, "application/x-vnd.one");
    be_roster->AddToRecentDocuments(&b, "application/x-vnd.two");
    // Adding a ref again moves it to the front instead of listing it twice, and the earlier
    // signature still counts: a.txt is found below under both one and two.
    be_roster->AddToRecentDocuments(&a, "application/x-vnd.two");
    be_roster->AddToRecentFolders(&c, "application/x-vnd.one");
    be_roster->AddToRecentDocuments(NULL);

    // Each name is followed by a space, which is why the expected strings end with one.
    auto names = [](const BMessage& refs) {
        std::string joined;
        entry_ref ref;
        for (int32 i = 0; refs.FindRef("refs", i, &ref) == B_OK; i++)
            joined += ref.name + std::string(" ");
        return joined;
    };
    // A NULL signature does not filter, signatures compare without regard to case, and a maximum
    // of 0 gives nothing.
    struct Case {
        int32 maxCount;
        const char* signature;
        const char* expected;
    } cases[] = {
        {10, NULL, "a.txt b.txt "},
        {1, NULL, "a.txt "},
        {10, "application/x-vnd.one", "a.txt "},
        {10, "APPLICATION/X-VND.TWO", "a.txt b.txt "},
        {10, "application/x-vnd.none", ""},
        {0, NULL, ""},
    };
    for (const Case& c : cases) {
        BMessage refs;
        be_roster->GetRecentDocuments(&refs, c.maxCount, NULL, c.signature);
        EXPECT_EQ(names(refs), c.expected) << c.maxCount << " " << (c.signature ? c.signature : "");
    }

    // Folders are a list of their own, added after what the message holds.
    BMessage refs;
    be_roster->GetRecentDocuments(&refs, 10, NULL, NULL);
    be_roster->GetRecentFolders(&refs, 10, NULL);
    EXPECT_EQ(names(refs), "a.txt b.txt c.txt ");
}

// --- Clipboards ----------------------------------------------------------------------------

TEST(ClipboardTest, DataOnlyUnderTheLockAndSharedByName) {
    // The commit counts go with the name and not with the object, so the exact numbers below need
    // a name that no other test uses.
    BClipboard clipboard("appkit-test");
    EXPECT_STREQ(clipboard.Name(), "appkit-test");
    EXPECT_EQ(clipboard.Data(), nullptr);
    EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
    EXPECT_FALSE(clipboard.DataSource().IsValid());

    // Locked twice to show that the lock nests; the two Unlock calls near the end match these.
    ASSERT_TRUE(clipboard.Lock());
    ASSERT_TRUE(clipboard.Lock());
    std::thread([&] {
        EXPECT_FALSE(clipboard.IsLocked());
        EXPECT_EQ(clipboard.Data(), nullptr);
    }).join();
    ASSERT_NE(clipboard.Data(), nullptr);
    clipboard.Data()->AddString("text/plain", "hello");
    ASSERT_EQ(clipboard.Commit(), B_OK);
    // One commit raises the shared count to 1, and the committing object's own count follows it.
    EXPECT_EQ(clipboard.LocalCount(), 1u);
    EXPECT_EQ(clipboard.SystemCount(), 1u);

    BClipboard other("appkit-test");
    EXPECT_EQ(other.SystemCount(), 1u);
    EXPECT_EQ(other.LocalCount(), 0u);
    ASSERT_TRUE(other.Lock());
    // Locking is what fetches the shared data: the local count goes from 0, before the lock, to 1.
    EXPECT_EQ(other.LocalCount(), 1u);
    const char* text = NULL;
    ASSERT_EQ(other.Data()->FindString("text/plain", &text), B_OK);
    EXPECT_STREQ(text, "hello");
    ASSERT_EQ(other.Clear(), B_OK);
    ASSERT_EQ(other.Commit(), B_OK);
    other.Unlock();

    // The first clipboard has not seen the second commit.
    EXPECT_EQ(clipboard.Commit(true), B_ERROR);
    EXPECT_EQ(clipboard.SystemCount(), 2u);
    // Reverting fetches the committed state, here the emptied data, and brings the local count up
    // to 2.
    ASSERT_EQ(clipboard.Revert(), B_OK);
    EXPECT_TRUE(clipboard.Data()->IsEmpty());
    EXPECT_EQ(clipboard.LocalCount(), 2u);
    clipboard.Unlock();
    EXPECT_TRUE(clipboard.IsLocked());
    clipboard.Unlock();
    EXPECT_FALSE(clipboard.IsLocked());

    BClipboard unrelated("appkit-test-2");
    EXPECT_EQ(unrelated.SystemCount(), 0u);
}

// --- Message queues ------------------------------------------------------------------------

TEST(MessageQueueTest, OldestFirstAndFoundByIndexOrCommand) {
    BMessageQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.NextMessage(), nullptr);
    BMessage* a = new BMessage(kPing);
    BMessage* b = new BMessage(kPong);
    BMessage* c = new BMessage(kPing);
    queue.AddMessage(a);
    queue.AddMessage(b);
    queue.AddMessage(c);
    EXPECT_EQ(queue.CountMessages(), 3);
    EXPECT_FALSE(queue.IsEmpty());
    // The cast chooses the search by position; an unsigned code such as kPing chooses the search
    // by command.
    EXPECT_EQ(queue.FindMessage(int32(1)), b);
    EXPECT_EQ(queue.FindMessage(int32(3)), nullptr);
    EXPECT_EQ(queue.FindMessage(int32(-1)), nullptr);
    // The index counts only messages with that command: a is 0 and c is 1, while b is passed over.
    EXPECT_EQ(queue.FindMessage(kPing, 1), c);
    EXPECT_EQ(queue.FindMessage(kPing, 2), nullptr);
    EXPECT_TRUE(queue.IsNextMessage(a));

    // Removing a message hands it back to the caller, who has to delete it. The same goes for what
    // NextMessage returns.
    queue.RemoveMessage(b);
    delete b;
    EXPECT_EQ(queue.NextMessage(), a);
    delete a;
    ASSERT_TRUE(queue.Lock());
    EXPECT_TRUE(queue.IsLocked());
    std::thread([&] { EXPECT_FALSE(queue.IsLocked()); }).join();
    queue.Unlock();
    EXPECT_EQ(queue.CountMessages(), 1);
    queue.AddMessage(new BMessage(kPong));  // the queue deletes what it still holds
}

// --- Handlers and property tables ----------------------------------------------------------

TEST(HandlerTest, SupportedSuitesAndLeavingTheLooper) {
    BHandler handler("named");
    EXPECT_STREQ(handler.Name(), "named");
    // A handler made without a name reports NULL and not an empty string.
    EXPECT_EQ(BHandler().Name(), nullptr);
    BMessage suites;
    ASSERT_EQ(handler.GetSupportedSuites(&suites), B_OK);
    const char* suite = NULL;
    ASSERT_EQ(suites.FindString("suites", &suite), B_OK);
    EXPECT_STREQ(suite, "suite/vnd.Be-handler");
    const void* flat = NULL;
    ssize_t size = 0;
    // flat points into the suites message, which must stay alive and unchanged until Unflatten has
    // read it.
    ASSERT_EQ(suites.FindData("messages", B_PROPERTY_INFO_TYPE, &flat, &size), B_OK);
    BPropertyInfo properties;
    ASSERT_EQ(properties.Unflatten(B_PROPERTY_INFO_TYPE, flat, size), B_OK);
    EXPECT_EQ(properties.CountProperties(), 3);
    EXPECT_STREQ(properties.Properties()[0].name, "Suites");
    EXPECT_EQ(handler.GetSupportedSuites(NULL), B_BAD_VALUE);

    BLooper* looper = new BLooper("owner");
    {
        // The member's destructor takes it off the looper, so the count drops from 2 back to 1
        // with no call to RemoveHandler. The looper is still locked by its constructor throughout.
        BHandler member("member");
        looper->AddHandler(&member);
        EXPECT_EQ(looper->CountHandlers(), 2);
        EXPECT_EQ(member.NextHandler(), looper);
    }
    EXPECT_EQ(looper->CountHandlers(), 1);
    looper->Quit();
}

// An empty entry ends the table. Two entries share the name Value so that the search has to tell
// them apart by command and specifier, and the usages include both NULL and an empty string, which
// flattening must keep apart.
property_info kProperties[] = {
    {"Value", {'PGET', 'PSET'}, {1}, "the value", 7, {'LONG'}, {{{{"x", 'LONG'}}}}, {}},
    {"Value", {}, {2, 3}, NULL, 8, {}, {}, {}},
    {"Label", {'PGET'}, {}, "", 9, {'CSTR'}, {}, {}},
    {},
};
value_info kValues[] = {
    {"Reset", 'rset', B_COMMAND_KIND, "resets", 0, {}},
    {},
};

TEST(PropertyInfoTest, FindMatchByNameCommandAndSpecifier) {
    BPropertyInfo info(kProperties, kValues);
    EXPECT_EQ(info.CountProperties(), 3);
    EXPECT_EQ(info.CountValues(), 1);
    EXPECT_EQ(info.TypeCode(), static_cast<type_code>(B_PROPERTY_INFO_TYPE));
    EXPECT_FALSE(info.IsFixedSize());
    EXPECT_TRUE(info.AllowsTypeCode(B_PROPERTY_INFO_TYPE));
    EXPECT_FALSE(info.AllowsTypeCode(B_STRING_TYPE));

    // For form 2, entry 0 lists only specifier 1, so entry 1 matches. For 'PDEL' with form 1,
    // entry 0 lacks the command and entry 1 lacks the form, so nothing does. Label lists no
    // specifiers and accepts even form 6, and having a command list it also matches at index 1.
    struct Case {
        uint32 what;
        int32 index;
        int32 form;
        const char* property;
        int32 expected;
    } cases[] = {
        {'PGET', 0, 1, "Value", 0},         {'PSET', 0, 1, "Value", 0},
        {'PGET', 0, 2, "Value", 1},        // a property without commands, first specifier
        {'PGET', 1, 2, "Value", B_ERROR},  // ... but not a later one
        {'PDEL', 0, 1, "Value", B_ERROR},   {'PGET', 1, 6, "Label", 2},
        {'PGET', 0, 1, "Missing", B_ERROR},
    };
    for (const Case& c : cases) {
        BMessage message(c.what);
        uint32 extra = 0;
        const int32 found = info.FindMatch(&message, c.index, NULL, c.form, c.property, &extra);
        EXPECT_EQ(found, c.expected) << c.property << " " << c.form << " " << c.index;
        if (found >= 0) {
            // The extra values 7, 8 and 9 differ from each other and from the initial 0, so this
            // also proves which entry was matched.
            EXPECT_EQ(extra, kProperties[found].extra_data);
        }
    }
}

TEST(PropertyInfoTest, FlattenRoundTripsAndEveryTruncationIsRefused) {
    BPropertyInfo info(kProperties, kValues);
    std::vector<char> flat(info.FlattenedSize());
    ASSERT_EQ(info.Flatten(flat.data(), flat.size()), B_OK);
    // A buffer one byte short is refused, so FlattenedSize is the true minimum and not an
    // estimate.
    EXPECT_EQ(info.Flatten(flat.data(), flat.size() - 1), B_BAD_VALUE);

    BPropertyInfo copy;
    ASSERT_EQ(copy.Unflatten(B_PROPERTY_INFO_TYPE, flat.data(), flat.size()), B_OK);
    ASSERT_EQ(copy.CountProperties(), 3);
    ASSERT_EQ(copy.CountValues(), 1);
    // Refers to storage inside copy, so it is used only before the next call to Unflatten.
    const property_info& value = copy.Properties()[0];
    EXPECT_STREQ(value.name, "Value");
    EXPECT_STREQ(value.usage, "the value");
    EXPECT_EQ(value.commands[1], static_cast<uint32>('PSET'));
    // Unused slots of the fixed-size command list must come back as 0, since a zero marks where
    // the list ends.
    EXPECT_EQ(value.commands[2], 0u);
    EXPECT_STREQ(value.ctypes[0].pairs[0].name, "x");
    EXPECT_EQ(copy.Properties()[1].usage, nullptr);
    EXPECT_STREQ(copy.Properties()[2].usage, "");
    EXPECT_STREQ(copy.Values()[0].name, "Reset");
    EXPECT_EQ(copy.Values()[0].value, static_cast<uint32>('rset'));
    // Flattening the copy gives the same bytes.
    std::vector<char> again(copy.FlattenedSize());
    ASSERT_EQ(copy.Flatten(again.data(), again.size()), B_OK);
    EXPECT_EQ(again, flat);

    // Tries every prefix, the empty one included, so a cut in the middle of a string or a number
    // is covered as well as one between fields.
    for (size_t size = 0; size < flat.size(); size++) {
        EXPECT_EQ(copy.Unflatten(B_PROPERTY_INFO_TYPE, flat.data(), size), B_BAD_VALUE) << size;
    }
    EXPECT_EQ(copy.CountProperties(), 3);  // a refused buffer leaves the object as it was
    EXPECT_EQ(copy.Unflatten(B_STRING_TYPE, flat.data(), flat.size()), B_BAD_TYPE);

    // A count that the buffer cannot hold is refused before anything is allocated for it.
    std::vector<char> huge(flat);
    // Bytes 4 to 7 become FF FF FF 7F, which is 0x7FFFFFFF in little-endian order, the largest
    // positive int32. A check that only rejects negative counts would let it through.
    huge[4] = huge[5] = huge[6] = '\xff';
    huge[7] = '\x7f';
    EXPECT_EQ(copy.Unflatten(B_PROPERTY_INFO_TYPE, huge.data(), huge.size()), B_BAD_VALUE);
}

}  // namespace
