// The application-kit inspectors other than the message's: whole dumps of real handlers,
// loopers, the application, clipboards, filters, queues, runners, messengers, flattenables,
// rosters and property tables, their lock lines and failed accessors, and their object traces.
#include <Wisp.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::ReceivedTrace;
using wisp_test::Str;
using wisp_test::TraceReceiver;

// Accepted by the BApplication constructor as an application signature: InitCheck gives B_OK with
// it, while "text/plain" further down gives B_BAD_VALUE.
constexpr char kSignature[] = "application/x-vnd.wisp-inspect-test";
// The dumps show this command in two ways, as the characters "what=ping" in a message header and
// as the decimal number in the "Command=" lines.
constexpr uint32 kPing = 'ping';  // 1885957735
// An interval in microseconds, long enough that a runner does not fire while a test looks at it,
// so that its count is still the one it was given.
constexpr bigtime_t kHour = 3600000000LL;

const std::string I = "  |  ";  // one indentation unit

// A count of 0 or less gives an empty text. The level test relies on this: at level -1 the held
// message of a handler is expected at level L+1 = 0, without any unit.
std::string Units(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += I;
    return text;
}

// Joins the pieces with nothing between them, so each piece has to bring its own line end. A piece
// may hold several lines, as the result of AppInfoText does.
std::string Text(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// An address as the inspectors print it.
std::string Ptr(const void* pointer) {
    // The pointer overload of GetHexString writes at most "0x", 16 digits and the end byte, 19
    // characters in all. Short addresses are filled to eight digits, and NULL comes out as
    // "0000000000" without "0x", which the NULL tests expect in their headers.
    char text[32];
    GetHexString(text, pointer);
    return text;
}

// A line at a level: the units, then the text and the line end.
std::string Line(int level, const std::string& text) { return Units(level) + text + "\n"; }

// A header line "[T object, ptr=...]" at a level after prefix.
std::string Header(int level, const std::string& prefix, const std::string& type,
                   const void* object) {
    // The type is the class the inspector is written for, not the class of the object: a
    // SuitesHandler is expected as "BHandler object". The line end is already included.
    return Line(level, prefix + "[" + type + " object, ptr=" + Ptr(object) + "]");
}

// The header line of a message dumped as the only item of its holder, then its command.
std::string MessageHeader(int level, const std::string& what) {
    // The same columns as in Row with an empty name: the type filled to 18, the bracketed name,
    // then 14 blanks and one more. A message whose command is 0 is expected with nothing after
    // "what=".
    return Line(level, "B_MESSAGE_TYPE,    (),               [1 of 1], what=" + what);
}

// An item line of a message dump: the type in 18 columns, the name filled to 14, the text.
std::string Row(int level, const std::string& type, const std::string& name,
                const std::string& text) {
    // The type must not be longer than 18 characters, since the unsigned difference would wrap
    // round and the string constructor would throw. "B_STRING_TYPE," has 14 and gets 4 blanks,
    // "B_REF_TYPE," has 11 and gets 7. A name may be longer than 14 and then gets no filling:
    // "suites" gets 8 blanks, "refs" 10.
    return Line(level, type + std::string(18 - type.size(), ' ') + " (" + name + ")," +
                           std::string(name.size() < 14 ? 14 - name.size() : 0, ' ') + " " + text);
}

// The wide parameter takes process and thread ids, ports, inode numbers and sizes alike, so no
// caller needs a cast, and -1 for "no thread" or "no team" keeps its sign.
std::string Num(long long value) { return std::to_string(value); }

// The addresses of the objects that live only inside an inspector's call (the suites
// message, the app_info, the roster's message) cannot be known beforehand: after each label
// a well-formed non-NULL address is replaced by <local>. Anything else stays as it is, so
// that the comparison shows it.
std::string MaskLocals(std::string text, std::initializer_list<const char*> labels) {
    for (const char* label : labels) {
        // The label itself stays in the text after a replacement, so the search goes on one
        // character behind its start. Otherwise the same place would be found again without end.
        for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
            const size_t start = at + strlen(label);
            // The address reaches from the end of the label to the closing bracket. Without a
            // bracket the place is left as it is and the comparison shows it.
            const size_t end = text.find(']', start);
            if (end == std::string::npos) continue;
            const std::string address = text.substr(start, end - start);
            // Accepted are "0x" and 8 to 16 lower-case hex digits, 10 to 18 characters, with at
            // least one digit other than 0. "0x7ffd1234abcd" is masked, while the NULL form
            // "0000000000" fails at the "0x" test and stays visible.
            const bool wellFormed =
                address.size() >= 10 && address.size() <= 18 && address.compare(0, 2, "0x") == 0 &&
                address.find_first_not_of("0123456789abcdef", 2) == std::string::npos &&
                address.find_first_not_of("0x") != std::string::npos;
            if (wellFormed) text.replace(start, end - start, "<local>");
        }
    }
    return text;
}

// Each label ends exactly where its address begins, which MaskLocals needs. Addresses a test can
// ask for itself, such as those of invoker.Message() and clipboard.Data(), are left out on purpose
// of the list, so that they are compared digit by digit. The array behind a list at namespace
// scope lives as long as the list.
const std::initializer_list<const char*> kLocalLabels = {
    "GetSupportedSuites: [BMessage object, ptr=", "GetAppInfo: [app_info struct, ptr=",
    "GetActiveAppInfo: [app_info struct, ptr=",   "ref: [entry_ref struct, ptr=",
    "GetRecentDocuments: [BMessage object, ptr=", "GetRecentFolders: [BMessage object, ptr=",
};

// The dump of an inspector, with the addresses of its local objects masked.
template <typename Object>
std::string Dump(void (*inspector)(BString&, Object*, long, const char*), Object* object,
                 long indent = 0, const char* prefix = "") {
    // Object is deduced from the inspector and from the pointer, and both must agree. That is why
    // callers with a derived object, such as SuitesHandler or FixedPair, cast it to the base class
    // first.
    BString out;
    inspector(out, object, indent, prefix);
    return MaskLocals(Str(out), kLocalLabels);
}

// The same dump made on another thread, one that holds none of the object's locks.
template <typename Object>
std::string DumpOnOtherThread(void (*inspector)(BString&, Object*, long, const char*),
                              Object* object, long indent = 0, const char* prefix = "") {
    std::string text;
    // The join comes before the return, so the references captured by the lambda stay valid and
    // the text is complete. The calling thread keeps its locks during the join, so an inspector
    // that waited for one of them would hang here instead of writing its lock line.
    std::thread([&] { text = Dump(inspector, object, indent, prefix); }).join();
    return text;
}

// Polls until the condition holds; the deadline only turns a hang into a failure.
bool WaitUntil(const std::function<bool()>& condition) {
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one that already holds returns at once,
    // without a sleep. Otherwise it is asked about once a millisecond, and must therefore bear
    // being called many times.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Another thread that takes a lock and keeps it until the holder goes.
class LockHolder {
public:
    // The constructor returns after the other thread has finished its attempt to lock, whether it
    // got the lock or not. Both functions are captured by value, because the thread calls unlock
    // long after the constructor's parameters are gone.
    LockHolder(std::function<bool()> lock, std::function<void()> unlock)
        : fThread([this, lock, unlock] {
              // The lock is taken before fMutex, so the thread never sits on fMutex while it waits
              // for a lock that somebody else holds.
              const bool locked = lock();
              std::unique_lock<std::mutex> guard(fMutex);
              fLocked = locked;
              // Set after a failed attempt too, otherwise the constructor would wait for ever.
              // Callers learn about the failure from Locked().
              fHolding = true;
              fChanged.notify_all();
              // The wait gives fMutex free, which lets the constructor see fHolding and later the
              // destructor set fRelease. The predicate covers wake-ups without a release and a
              // release that came before the wait.
              fChanged.wait(guard, [this] { return fRelease; });
              // The unlock runs on the thread that locked, as a looper's lock belongs to its
              // thread, and is left out if there was no lock to give back.
              if (locked) unlock();
          }) {
        std::unique_lock<std::mutex> guard(fMutex);
        fChanged.wait(guard, [this] { return fHolding; });
    }
    // Gives the lock back and returns when that is done, because the thread unlocks before it
    // ends. After the holder's scope the test can therefore take the lock itself. Without the
    // join, destroying a running std::thread would end the process.
    ~LockHolder() {
        {
            // The flag changes under the mutex, so the thread cannot test it, find it false and
            // then miss the notification that follows.
            std::lock_guard<std::mutex> guard(fMutex);
            fRelease = true;
        }
        fChanged.notify_all();
        fThread.join();
    }
    // Can be read without the mutex: fLocked is written once, before fHolding, and the constructor
    // has seen fHolding under the mutex before anyone can call this.
    bool Locked() const { return fLocked; }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    bool fHolding = false;
    bool fLocked = false;
    bool fRelease = false;
    // Must stay the last member. Members are initialised in the order of their declaration, and
    // the thread uses the mutex, the condition and the flags as soon as it starts.
    std::thread fThread;
};

// The app_info lines as the structure formatter writes them for a launch record with the
// flags of a Linux executable (multiple launch, argv only).
std::string AppInfoText(int level, const std::string& prefix, const app_info& info) {
    // Covers three levels: the header with its label, the fields one deeper, and the fields of the
    // entry_ref one deeper again. The flags line is fixed text, 9 being 1 for multiple launch plus
    // 8 for argv only, and is not taken from info. The name in info.ref must not be NULL, since it
    // goes into a std::string.
    return Text({
        Line(level, prefix + "[app_info struct, ptr=<local>]"),
        Line(level + 1, "thread= " + Num(info.thread)),
        Line(level + 1, "team= " + Num(info.team)),
        Line(level + 1, "port= " + Num(info.port)),
        Line(level + 1, "flags= (9) B_MULTIPLE_LAUNCH,B_ARGV_ONLY"),
        Line(level + 1, "ref: [entry_ref struct, ptr=<local>]"),
        Line(level + 2, "device= " + Num(info.ref.device)),
        Line(level + 2, "directory= " + Num(info.ref.directory)),
        Line(level + 2, std::string("name= ") + info.ref.name),
        Line(level + 1, std::string("signature= ") + info.signature),
    });
}

// --- NULL objects ---------------------------------------------------------------------------

TEST(InspectAppKitTest, NullObjectsGiveTheirNullLines) {
    // The inspectors take different pointer types, so each call is wrapped in a function that
    // needs nothing but the output string.
    struct Case {
        std::function<void(BString&)> inspect;
        const char* type;
        const char* nullText;
    };
    // The NULL texts are spelled out in full because they are not uniform: those of BHandler and
    // BLooper end in a full stop, the others here do not.
    const Case cases[] = {
        {[](BString& out) { Inspect_BHandler(out, nullptr, 1, "P: "); }, "BHandler",
         "The BHandler was NULL."},
        {[](BString& out) { Inspect_BLooper(out, nullptr, 1, "P: "); }, "BLooper",
         "The BLooper was NULL."},
        {[](BString& out) { Inspect_BApplication(out, nullptr, 1, "P: "); }, "BApplication",
         "The BApplication was NULL"},
        {[](BString& out) { Inspect_BClipboard(out, nullptr, 1, "P: "); }, "BClipboard",
         "The BClipboard was NULL"},
        {[](BString& out) { Inspect_BMessageFilter(out, nullptr, 1, "P: "); }, "BMessageFilter",
         "The BMessageFilter was NULL"},
        {[](BString& out) { Inspect_BMessageQueue(out, nullptr, 1, "P: "); }, "BMessageQueue",
         "The BMessageQueue was NULL"},
        {[](BString& out) { Inspect_BMessageRunner(out, nullptr, 1, "P: "); }, "BMessageRunner",
         "The BMessageRunner was NULL"},
        {[](BString& out) { Inspect_BMessenger(out, nullptr, 1, "P: "); }, "BMessenger",
         "The BMessenger was NULL"},
        {[](BString& out) { Inspect_BFlattenable(out, nullptr, 1, "P: "); }, "BFlattenable",
         "The BFlattenable was NULL"},
        {[](BString& out) { Inspect_BRoster(out, nullptr, 1, "P: "); }, "BRoster",
         "The BRoster was NULL"},
        {[](BString& out) { Inspect_BPropertyInfo(out, nullptr, 1, "P: "); }, "BPropertyInfo",
         "The BPropertyInfo was NULL"},
    };
    for (const Case& c : cases) {
        // The text put in beforehand has to survive, which shows that the inspectors append to the
        // string and do not replace it. After it come the header with the pointer "0000000000" and
        // the NULL line one level deeper.
        BString out("kept\n");
        c.inspect(out);
        EXPECT_SAME_TEXT(Text({"kept\n", Header(1, "P: ", c.type, nullptr), Line(2, c.nullText)}),
                         Str(out))
            << c.type;
    }
}

// The invoker tests first: no header, and its NULL line at the caller's level.
TEST(InspectAppKitTest, NullInvokerKeepsTheTextAndWritesOnlyItsNullLine) {
    BString out("kept\n");
    Inspect_BInvoker(out, nullptr, 2, "Invoker: ");
    EXPECT_SAME_TEXT("kept\n" + Line(2, "The BInvoker was NULL."), Str(out));
}

// --- Handlers --------------------------------------------------------------------------------

// A handler whose suites query gives a message of its own, or fails.
class SuitesHandler : public BHandler {
public:
    // The result decides what GetSupportedSuites does: B_OK makes it fill the message, any other
    // value is returned as the failure. The name may be nullptr, which a test uses to get "Name=
    // NULL".
    SuitesHandler(const char* name, status_t result) : BHandler(name), fResult(result) {}
    status_t GetSupportedSuites(BMessage* data) override {
        // A failure leaves the message untouched. The base class is not asked in either case, so
        // the dump shows nothing but the one string added here.
        if (fResult != B_OK) return fResult;
        return data->AddString("suites", "suite/vnd.test");
    }

private:
    status_t fResult;
};

TEST(InspectHandlerTest, NameAndSuitesMessageBothOneLevelDeeper) {
    // The text "suite/vnd.test" has 14 characters and is dumped with size=15, its end byte
    // included. The message header stands at the level of the label above it, not one deeper as
    // for invokers and clipboards.
    SuitesHandler handler("worker", B_OK);
    EXPECT_SAME_TEXT(Text({
                         Header(1, "Handler: ", "BHandler", &handler),
                         Line(2, "Name= worker"),
                         Line(2, "GetSupportedSuites: [BMessage object, ptr=<local>]"),
                         MessageHeader(2, ""),
                         Row(3, "B_STRING_TYPE,", "suites", "[1 of 1], size=15, suite/vnd.test"),
                     }),
                     Dump(Inspect_BHandler, static_cast<BHandler*>(&handler), 1, "Handler: "));
}

TEST(InspectHandlerTest, FailedSuitesQueryStandsAtTheHeadersLevel) {
    // Here the failure line is expected at level 1, the level of the header, while the name line
    // stands at level 2. The number is the signed reading of the code: 0x80002003 is -2147483648 +
    // 8195 = -2147475453.
    SuitesHandler handler(nullptr, B_BAD_HANDLER);
    EXPECT_SAME_TEXT(
        Text({
            Header(1, "", "BHandler", &handler),
            Line(2, "Name= NULL"),
            Line(1,
                 "GetSupportedSuites: failed, (-2147475453 or 0x80002003) B_BAD_HANDLER, "
                 "Bad handler"),
        }),
        Dump(Inspect_BHandler, static_cast<BHandler*>(&handler), 1));
}

// --- Invokers --------------------------------------------------------------------------------

TEST(InspectInvokerTest, MessageTargetAndInfiniteTimeout) {
    // The looper is not started and so stays locked by this thread from its constructor on, which
    // AddHandler, RemoveHandler and Quit need.
    BLooper* looper = new BLooper("invoked");
    BHandler handler("target");
    looper->AddHandler(&handler);
    // The invoker takes over the message, so the test does not delete it. Its address is asked for
    // through Message() and compared unmasked.
    BInvoker invoker(new BMessage(kPing), &handler);
    EXPECT_SAME_TEXT(Text({
                         Header(1, "Invoker: ", "BInvoker", &invoker),
                         Line(2, "Message: [BMessage object, ptr=" + Ptr(invoker.Message()) + "]"),
                         MessageHeader(3, "ping"),
                         Line(2, "Command= 1885957735"),
                         Line(2, "IsTargetLocal= True"),
                         Line(2, "Timeout= (9223372036854775807), B_INFINITE_TIMEOUT"),
                     }),
                     Dump(Inspect_BInvoker, &invoker, 1, "Invoker: "));
    // The handler lives on the stack and a looper deletes the handlers it still has, so the
    // handler must be taken out before Quit, which also deletes the looper.
    looper->RemoveHandler(&handler);
    looper->Quit();
}

TEST(InspectInvokerTest, WithoutMessageOrTargetAndAFiniteTimeout) {
    BInvoker invoker;
    // A finite timeout is written as the bare number. The name B_INFINITE_TIMEOUT is added for the
    // largest 64-bit value, as the test before this one shows.
    ASSERT_EQ(invoker.SetTimeout(250000), B_OK);
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BInvoker", &invoker),
                         Line(1, "Message= NULL"),
                         Line(1, "Command= 0"),
                         Line(1, "IsTargetLocal= False"),
                         Line(1, "Timeout= (250000)"),
                     }),
                     Dump(Inspect_BInvoker, &invoker));
}

// --- Loopers ---------------------------------------------------------------------------------

TEST(InspectLooperTest, LockedByTheCallerShowsItsHandlersLocksTeamAndThread) {
    BLooper* looper = new BLooper("worker");  // comes out of its constructor locked by us
    BHandler handler("helper");
    looper->AddHandler(&handler);
    // A second lock by the same thread, on top of the constructor's. It raises CountLocks to 2
    // while CountLockRequests stays 1, because the nested lock is not a further request.
    // CountHandlers is 2 because the looper counts as one of its own handlers.
    ASSERT_TRUE(looper->Lock());
    EXPECT_SAME_TEXT(
        Text({
            Header(1, "Looper: ", "BLooper", looper), Line(2, "CountHandlers= 2"),
            Line(2, "CountLocks= 2"), Line(2, "CountLockRequests= 1"), Line(2, "IsLocked= True"),
            Line(2, "Team= " + Num(getpid())), Line(2, "Thread= -1"),  // not running yet
        }),
        Dump(Inspect_BLooper, looper, 1, "Looper: "));
    // Takes back the extra lock alone. The constructor's lock remains, and RemoveHandler and Quit
    // still need it.
    looper->Unlock();
    looper->RemoveHandler(&handler);
    looper->Quit();
}

TEST(InspectLooperTest, RunningLooperShowsItsThreadAndTheThreadThatWaits) {
    BLooper* looper = new BLooper("running");
    // Run gives up the constructor's lock, so the Lock below is the first one again and CountLocks
    // is expected as 1, not 2.
    const thread_id thread = looper->Run();
    ASSERT_GT(thread, 0);
    ASSERT_NE(thread, static_cast<thread_id>(gettid()));
    ASSERT_TRUE(looper->Lock());
    // This thread blocks in Lock as long as the test holds the looper, and is the second lock
    // request in the dump, next to the holder's own.
    std::thread waiter([looper] {
        if (looper->Lock()) looper->Unlock();
    });
    // The waiter may not have reached Lock yet when its thread has been created. Without this wait
    // the dump could show 1 or 2 requests, depending on timing.
    ASSERT_TRUE(WaitUntil([&] { return looper->CountLockRequests() == 2; }));
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BLooper", looper),
                         Line(1, "CountHandlers= 1"),
                         Line(1, "CountLocks= 1"),
                         Line(1, "CountLockRequests= 2"),
                         Line(1, "IsLocked= True"),
                         Line(1, "Team= " + Num(getpid())),
                         Line(1, "Thread= " + Num(thread)),
                     }),
                     Dump(Inspect_BLooper, looper));
    // Lets the waiter through. It must have ended before Quit deletes the looper, since it still
    // calls Unlock on it, hence the join before the looper is locked again.
    looper->Unlock();
    waiter.join();
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

TEST(InspectLooperTest, WithoutTheLockOnlyTheLockLine) {
    BLooper* looper = new BLooper("unlocked");
    looper->Run();  // releases the constructor's lock
    const std::string expected = Text({
        Header(1, "", "BLooper", looper),
        Line(2, "The BLooper must be locked before Wisp can continue!"),
    });
    EXPECT_SAME_TEXT(expected, Dump(Inspect_BLooper, looper, 1));
    {
        // Now the looper is locked, but by another thread. IsLocked answers for the calling thread
        // and is false, and the dump is expected to be the same as for a looper nobody has locked,
        // without waiting for the lock. The block ends the holder, otherwise the Lock after it
        // would wait for ever.
        LockHolder other([looper] { return looper->Lock(); }, [looper] { looper->Unlock(); });
        ASSERT_TRUE(other.Locked());
        EXPECT_FALSE(looper->IsLocked());
        EXPECT_SAME_TEXT(expected, Dump(Inspect_BLooper, looper, 1));
    }
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

// --- The application -------------------------------------------------------------------------

TEST(InspectApplicationTest, LockedApplicationShowsItsAppInfoAndState) {
    BApplication app(kSignature);
    ASSERT_EQ(app.InitCheck(), B_OK);
    // Makes "IsCursorHidden" differ from the other application tests, where it is expected as
    // False. "IsLaunching" is True because the application is never run.
    app.HideCursor();
    app_info info;
    // The expected numbers come from the same call the inspector uses, since the team, thread and
    // port change from run to run.
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_SAME_TEXT(Text({
                         Header(1, "App: ", "BApplication", &app),
                         AppInfoText(2, "GetAppInfo: ", info),
                         Line(2, "IsLaunching= True"),
                         Line(2, "IsCursorHidden= True"),
                         Line(2, "CountWindows= 0"),
                     }),
                     Dump(Inspect_BApplication, &app, 1, "App: "));
}

TEST(InspectApplicationTest, FailedAppInfoOneLevelDeeper) {
    // The failed GetAppInfo does not end the dump: the three state lines still follow. Its failure
    // line stands one level below the header, unlike that of the handler's suites query, which
    // stands at the header's own level.
    BApplication app("text/plain");  // not an application signature
    ASSERT_EQ(app.InitCheck(), B_BAD_VALUE);
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "BApplication", &app),
            Line(1, "GetAppInfo: failed, (-2147483643 or 0x80000005) B_BAD_VALUE, Bad value"),
            Line(1, "IsLaunching= True"),
            Line(1, "IsCursorHidden= False"),
            Line(1, "CountWindows= 0"),
        }),
        Dump(Inspect_BApplication, &app));
}

TEST(InspectApplicationTest, WithoutTheLockOnlyTheLooperLockLine) {
    BApplication app(kSignature);
    // The header names the BApplication, but the lock line names the BLooper.
    const std::string expected = Text({
        Header(0, "", "BApplication", &app),
        Line(1, "The BLooper must be locked before Wisp can continue!"),
    });
    // The constructor left the application locked by this thread, so the state without a lock is
    // first seen from another thread.
    EXPECT_SAME_TEXT(expected, DumpOnOtherThread(Inspect_BApplication, &app));
    // Gives up the constructor's lock, without which the holder below would wait for ever. It is
    // taken again at the end, so that the application is destroyed locked, as its constructor left
    // it.
    app.Unlock();
    {
        LockHolder other([&app] { return app.Lock(); }, [&app] { app.Unlock(); });
        ASSERT_TRUE(other.Locked());
        EXPECT_SAME_TEXT(expected, Dump(Inspect_BApplication, &app));
    }
    ASSERT_TRUE(app.Lock());
}

// --- Clipboards ------------------------------------------------------------------------------

TEST(InspectClipboardTest, LockedClipboardShowsItsDataCountsAndName) {
    BClipboard clipboard("inspect-test");
    // The lock has to last to the end of the comparison: the inspector asks for it, and the
    // expected text is built from Data() while it is held.
    ASSERT_TRUE(clipboard.Lock());
    // The text "hello" is dumped with size= 6, its end byte included, and the size is filled to
    // two columns. The row stands at level 4: the message is dumped at level 1 + 2 = 3 and its
    // items one deeper.
    ASSERT_EQ(clipboard.Data()->AddString("text/plain", "hello"), B_OK);
    ASSERT_EQ(clipboard.Commit(), B_OK);
    EXPECT_SAME_TEXT(Text({
                         Header(1, "", "BClipboard", &clipboard),
                         Line(2, "Data: [BMessage object, ptr=" + Ptr(clipboard.Data()) + "]"),
                         MessageHeader(3, ""),
                         Row(4, "B_STRING_TYPE,", "text/plain", "[1 of 1], size= 6, hello"),
                         Line(2, "LocalCount= 1"),
                         Line(2, "SystemCount= 1"),
                         Line(2, "IsLocked= True"),
                         Line(2, "Name= inspect-test"),
                     }),
                     Dump(Inspect_BClipboard, &clipboard, 1));
    clipboard.Unlock();
}

TEST(InspectClipboardTest, WithoutTheLockOnlyTheClipboardLockLine) {
    BClipboard clipboard("inspect-test");
    const std::string expected = Text({
        Header(0, "Clip: ", "BClipboard", &clipboard),
        Line(1, "The BClipboard must be locked before Wisp can continue!"),
    });
    EXPECT_SAME_TEXT(expected, Dump(Inspect_BClipboard, &clipboard, 0, "Clip: "));
    // Declared after the clipboard and so destroyed before it, which means the lock is given back
    // and the thread has ended while the clipboard still exists.
    LockHolder other([&clipboard] { return clipboard.Lock(); },
                     [&clipboard] { clipboard.Unlock(); });
    ASSERT_TRUE(other.Locked());
    EXPECT_SAME_TEXT(expected, Dump(Inspect_BClipboard, &clipboard, 0, "Clip: "));
}

// --- Message filters -------------------------------------------------------------------------

TEST(InspectMessageFilterTest, FilterWithoutLooperAndItsDeliveryAndSource) {
    // The filter was not added to a looper, so its looper line shows NULL. The values of the enums
    // are written as hex numbers of eight digits before their names.
    BMessageFilter filter(B_DROPPED_DELIVERY, B_LOCAL_SOURCE, kPing);
    EXPECT_SAME_TEXT(Text({
                         Header(1, "", "BMessageFilter", &filter),
                         Line(2, "Command= 1885957735"),
                         Line(2, "FiltersAnyCommand= False"),
                         Line(2, "Looper: Name= NULL"),
                         Line(2,
                              "MessageDelivery: [message_delivery enum, 0x00000001] "
                              "B_DROPPED_DELIVERY"),
                         Line(2, "MessageSource: [message_source enum, 0x00000002] B_LOCAL_SOURCE"),
                     }),
                     Dump(Inspect_BMessageFilter, &filter, 1));
}

TEST(InspectMessageFilterTest, AnyCommandFilterOfALooperNamesTheLooper) {
    BLooper* looper = new BLooper("filtered");
    // Without a command the filter takes any, and its command is expected as 0. Both enum values
    // are 0 here and appear as "0000000000", because the hex form of zero has ten zeros and no
    // "0x".
    BMessageFilter* filter = new BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    // Hands the filter over to the looper, so it has to come from new and must not be deleted by
    // the test.
    looper->AddCommonFilter(filter);
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BMessageFilter", filter),
                         Line(1, "Command= 0"),
                         Line(1, "FiltersAnyCommand= True"),
                         Line(1, "Looper: Name= filtered"),
                         Line(1,
                              "MessageDelivery: [message_delivery enum, 0000000000] "
                              "B_ANY_DELIVERY"),
                         Line(1, "MessageSource: [message_source enum, 0000000000] B_ANY_SOURCE"),
                     }),
                     Dump(Inspect_BMessageFilter, filter));
    looper->Quit();  // deletes its common filters
}

// --- Message queues --------------------------------------------------------------------------

TEST(InspectMessageQueueTest, EmptyAndFilledQueues) {
    BMessageQueue queue;
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BMessageQueue", &queue),
                         Line(1, "CountMessages= 0"),
                         Line(1, "IsEmpty= 1"),
                     }),
                     Dump(Inspect_BMessageQueue, &queue));
    // The queue takes over its messages. The dump counts them but does not show them, and writes
    // IsEmpty as 1 or 0 where other inspectors write True or False.
    queue.AddMessage(new BMessage(kPing));
    queue.AddMessage(new BMessage(kPing));
    EXPECT_SAME_TEXT(Text({
                         Header(2, "Queue: ", "BMessageQueue", &queue),
                         Line(3, "CountMessages= 2"),
                         Line(3, "IsEmpty= 0"),
                     }),
                     Dump(Inspect_BMessageQueue, &queue, 2, "Queue: "));
}

// --- Message runners -------------------------------------------------------------------------

class InspectRunnerTest : public ::testing::Test {
protected:
    // The looper is run so that messages sent by a runner find a thread that handles them. Run
    // also gives up the constructor's lock.
    void SetUp() override {
        fLooper = new BLooper("runner target");
        fLooper->Run();
    }
    void TearDown() override {
        // Quit needs the lock and deletes the looper, so fLooper is not usable afterwards. The
        // runners are local to the test bodies and already gone by now.
        if (fLooper->Lock()) fLooper->Quit();
    }
    BMessenger Target() const { return BMessenger(fLooper); }

    BLooper* fLooper = nullptr;
};

TEST_F(InspectRunnerTest, RunningRunnerShowsItsIntervalAndCount) {
    BMessage message(kPing);
    // With an interval of an hour none of the five messages is sent before the dump, so the count
    // is still 5.
    BMessageRunner runner(Target(), &message, kHour, 5);
    EXPECT_SAME_TEXT(Text({
                         Header(1, "", "BMessageRunner", &runner),
                         Line(2, "InitCheck= B_OK"),
                         Line(2, "GetInfo: interval= 3600000000, count= 5"),
                     }),
                     Dump(Inspect_BMessageRunner, &runner, 1));
}

TEST_F(InspectRunnerTest, FailedInitCheckEndsTheDump) {
    // The missing message makes the runner fail from the start. The dump is expected to end after
    // the InitCheck line, without a GetInfo line.
    BMessageRunner runner(Target(), static_cast<const BMessage*>(nullptr), 1000, 1);
    ASSERT_EQ(runner.InitCheck(), B_BAD_VALUE);
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "BMessageRunner", &runner),
            Line(1, "InitCheck= failed, (-2147483643 or 0x80000005) B_BAD_VALUE, Bad value"),
        }),
        Dump(Inspect_BMessageRunner, &runner));
}

TEST_F(InspectRunnerTest, FinishedRunnerFailsGetInfo) {
    BMessage message(kPing);
    // One message after 1000 microseconds, and then the runner is finished.
    BMessageRunner runner(Target(), &message, 1000, 1);
    bigtime_t interval = 0;
    int32 count = 0;
    // GetInfo begins to fail at a moment the test cannot know, so it is polled. InitCheck still
    // gives B_OK afterwards, which is why the dump has both lines.
    ASSERT_TRUE(WaitUntil([&] { return runner.GetInfo(&interval, &count) != B_OK; }));
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "BMessageRunner", &runner),
            Line(1, "InitCheck= B_OK"),
            Line(1, "GetInfo: failed, (-2147483643 or 0x80000005) B_BAD_VALUE, Bad value"),
        }),
        Dump(Inspect_BMessageRunner, &runner));
}

// --- Messengers ------------------------------------------------------------------------------

TEST(InspectMessengerTest, MessengerWithoutTarget) {
    // "BHandler= NULL" together with "BLooper= NULL" marks the missing target, and the team is
    // then -1.
    BMessenger messenger;
    EXPECT_SAME_TEXT(Text({
                         Header(1, "", "BMessenger", &messenger),
                         Line(2, "IsValid= False"),
                         Line(2, "Target: BHandler= NULL, BLooper= NULL"),
                         Line(2, "IsTargetLocal= False"),
                         Line(2, "Team= -1"),
                     }),
                     Dump(Inspect_BMessenger, &messenger, 1));
}

TEST(InspectMessengerTest, HandlerTargetAndPreferredHandlerTarget) {
    BLooper* looper = new BLooper("loop");
    BHandler handler("target");
    looper->AddHandler(&handler);
    BMessenger toHandler(&handler);
    // A looper without a handler means its preferred handler. The messenger is valid, though the
    // handler is written as NULL, so the looper's name and IsValid tell this case from a missing
    // target.
    BMessenger toPreferred(nullptr, looper);
    ASSERT_TRUE(toHandler.IsValid());
    const std::string team = Num(getpid());
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BMessenger", &toHandler),
                         Line(1, "IsValid= True"),
                         Line(1, "Target: BHandler= target, BLooper= loop"),
                         Line(1, "IsTargetLocal= True"),
                         Line(1, "Team= " + team),
                     }),
                     Dump(Inspect_BMessenger, &toHandler));
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BMessenger", &toPreferred),
                         Line(1, "IsValid= True"),
                         Line(1, "Target: BHandler= NULL, BLooper= loop"),
                         Line(1, "IsTargetLocal= True"),
                         Line(1, "Team= " + team),
                     }),
                     Dump(Inspect_BMessenger, &toPreferred));
    // A handler without a name is written like a missing one.
    BHandler unnamed;
    // The looper has not been run and is still locked by this thread, so handlers can be added and
    // removed directly.
    looper->AddHandler(&unnamed);
    BMessenger toUnnamed(&unnamed);
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "BMessenger", &toUnnamed),
                         Line(1, "IsValid= True"),
                         Line(1, "Target: BHandler= NULL, BLooper= loop"),
                         Line(1, "IsTargetLocal= True"),
                         Line(1, "Team= " + team),
                     }),
                     Dump(Inspect_BMessenger, &toUnnamed));
    // Both handlers are on the stack and have to leave the looper before Quit deletes it with the
    // handlers it has.
    looper->RemoveHandler(&unnamed);
    looper->RemoveHandler(&handler);
    looper->Quit();
}

// --- Flattenables and property tables --------------------------------------------------------

// A flattenable of fixed size: two 32-bit numbers.
class FixedPair : public BFlattenable {
public:
    bool IsFixedSize() const override { return true; }
    type_code TypeCode() const override { return 'FXPR'; }  // 1180192850
    ssize_t FlattenedSize() const override { return 8; }
    // Neither Flatten nor Unflatten touches its arguments. The inspector's lines need the size,
    // the fixedness and the type code, not the contents.
    status_t Flatten(void*, ssize_t) const override { return B_OK; }
    status_t Unflatten(type_code, const void*, ssize_t) override { return B_OK; }
};

TEST(InspectFlattenableTest, SizeFixednessAndTypeCodeAsNumbers) {
    FixedPair pair;
    EXPECT_SAME_TEXT(Text({
                         Header(1, "", "BFlattenable", &pair),
                         Line(2, "FlattenedSize= 8"),
                         Line(2, "IsFixedSize= 1"),
                         Line(2, "TypeCode= 1180192850"),
                     }),
                     Dump(Inspect_BFlattenable, static_cast<BFlattenable*>(&pair), 1));

    // The empty entry at the end closes the table, as BPropertyInfo is not told the number of
    // entries. The array is declared before the object and so outlives it.
    property_info properties[] = {
        {"Value", {'PGET'}, {1}, "the value", 0, {B_INT32_TYPE}, {}, {}},
        {},
    };
    BPropertyInfo info(properties);
    // The size depends on the table, so the object is asked for it. The check keeps an error code,
    // which would be negative, from being compared as if it were a size.
    const ssize_t size = info.FlattenedSize();
    ASSERT_GT(size, 0);
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "BFlattenable", &info), Line(1, "FlattenedSize= " + Num(size)),
            Line(1, "IsFixedSize= 0"), Line(1, "TypeCode= 1396921412"),  // 'SCTD'
        }),
        Dump(Inspect_BFlattenable, static_cast<BFlattenable*>(&info)));
}

TEST(InspectPropertyInfoTest, HeaderAlone) {
    property_info properties[] = {
        {"Value", {'PGET'}, {1}, "the value", 0, {B_INT32_TYPE}, {}, {}},
        {},
    };
    BPropertyInfo info(properties);
    // The expected text is the header line alone, so any line about the properties in the dump
    // would fail the test.
    EXPECT_SAME_TEXT(Header(2, "Info: ", "BPropertyInfo", &info),
                     Dump(Inspect_BPropertyInfo, &info, 2, "Info: "));
}

// --- The roster ------------------------------------------------------------------------------

// Recent lists are the process's own, so both states are shown in one test: first without an
// application and with empty lists, then with both.
TEST(InspectRosterTest, ActiveAppAndRecentDocumentsAndFolders) {
    // The first half needs a process without an application and without recent entries, so the
    // order of the steps in this test matters. The label of the failed query reads
    // "GetActivateAppInfo", that of the successful one below "GetActiveAppInfo", and both are
    // compared as they are.
    BRoster roster;
    EXPECT_SAME_TEXT(
        Text({
            Header(1, "", "BRoster", &roster),
            Line(2,
                 "GetActivateAppInfo: failed, (-1 or 0xffffffff) B_ERROR, General system "
                 "error"),
            Line(2, "GetRecentDocuments: [BMessage object, ptr=<local>]"),
            MessageHeader(3, ""),
            Line(2, "GetRecentFolders: [BMessage object, ptr=<local>]"),
            MessageHeader(3, ""),
        }),
        Dump(Inspect_BRoster, &roster, 1));

    // From here on there is an active application, and its own GetAppInfo gives the numbers
    // expected from the roster.
    BApplication app(kSignature);
    // The device and directory numbers are invented and have to come back unchanged in the dump.
    const entry_ref document(3, 10, "notes.txt"), folder(3, 2, "home");
    roster.AddToRecentDocuments(&document);
    roster.AddToRecentFolders(&folder);
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    // The documents message lists one ref. The folders query adds to the same message without
    // emptying it, so the document appears again there, as 1 of 2, before the folder.
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "BRoster", &roster),
            AppInfoText(1, "GetActiveAppInfo: ", info),
            Line(1, "GetRecentDocuments: [BMessage object, ptr=<local>]"),
            MessageHeader(2, ""),
            Row(3, "B_REF_TYPE,", "refs", "[1 of 1], device=3, directory=10, name='notes.txt'"),
            // The same message, the folder added after the document.
            Line(1, "GetRecentFolders: [BMessage object, ptr=<local>]"),
            MessageHeader(2, ""),
            Row(3, "B_REF_TYPE,", "refs", "[1 of 2], device=3, directory=10, name='notes.txt'"),
            Row(3, "B_REF_TYPE,", "refs", "[2 of 2], device=3, directory=2, name='home'"),
        }),
        Dump(Inspect_BRoster, &roster));
}

// --- Indentation at every level --------------------------------------------------------------

// A level of 0 or less has no indentation of its own, but every formatter's own lines stand one
// unit below its header at every level; sub-formatters get L+1 and held messages L+2 as passed.
TEST(InspectAppKitTest, OwnLinesOneUnitBelowTheHeaderAtEveryLevel) {
    // The objects are chosen so that their dumps stay the same from call to call: the looper, the
    // clipboard and the application seen from another thread give the lock line, and the runner
    // has failed its InitCheck.
    SuitesHandler handler("worker", B_OK);
    BInvoker invoker;
    ASSERT_EQ(invoker.SetTimeout(250000), B_OK);
    BLooper* looper = new BLooper("unlocked");
    looper->Run();                 // releases the constructor's lock
    BApplication app(kSignature);  // locked by this thread
    app_info appInfo;
    ASSERT_EQ(app.GetAppInfo(&appInfo), B_OK);
    BClipboard clipboard("levels-test");
    BMessageFilter filter(B_DROPPED_DELIVERY, B_LOCAL_SOURCE, kPing);
    BMessageQueue queue;
    BMessageRunner runner(BMessenger(), static_cast<const BMessage*>(nullptr), 1000, 1);
    ASSERT_EQ(runner.InitCheck(), B_BAD_VALUE);
    BMessenger messenger;
    FixedPair pair;
    property_info properties[] = {{"Value", {'PGET'}, {1}, "the value", 0, {B_INT32_TYPE}, {}, {}},
                                  {}};
    BPropertyInfo propertyInfo(properties);
    BRoster roster;
    // The recent lists belong to the process, so their dump is taken as the roster gives it.
    BMessage recent;
    // Another test in the same process may have filled the lists. Taking the expected part from
    // the roster keeps this test independent of whether that test has run.
    roster.GetRecentDocuments(&recent, 10, nullptr, nullptr);
    const auto recentDump = [&recent](long level) {
        BString out;
        Inspect_BMessage(out, &recent, level, "", 1, 1);
        return Str(out);
    };
    // Does by hand what the roster's dump shows: the folders are added to a message that already
    // holds the documents.
    BMessage bothRecent(recent);
    roster.GetRecentFolders(&bothRecent, 10, nullptr);
    const auto bothRecentDump = [&bothRecent](long level) {
        BString out;
        Inspect_BMessage(out, &bothRecent, level, "", 1, 1);
        return Str(out);
    };

    // Each case pairs a call that dumps an object at a level with the text expected there. The
    // functions refer to the objects above by reference, so those must live until the loop is
    // done.
    struct Case {
        const char* name;
        std::function<std::string(long)> dump;
        // The expected text from the level L, the header's level h and the property level p.
        std::function<std::string(int L, int h, int p)> expected;
    };
    const Case cases[] = {
        {"BHandler",
         [&](long L) { return Dump(Inspect_BHandler, static_cast<BHandler*>(&handler), L, "P: "); },
         [&](int L, int h, int p) {
             // The lines of the handler follow p, those of the held message follow L. At level -1
             // the label stands at 1, but the message header at L+1 = 0 and its row at L+2 = 1.
             return Text(
                 {Header(h, "P: ", "BHandler", &handler), Line(p, "Name= worker"),
                  Line(p, "GetSupportedSuites: [BMessage object, ptr=<local>]"),
                  MessageHeader(L + 1, ""),
                  Row(L + 2, "B_STRING_TYPE,", "suites", "[1 of 1], size=15, suite/vnd.test")});
         }},
        {"BInvoker", [&](long L) { return Dump(Inspect_BInvoker, &invoker, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BInvoker", &invoker), Line(p, "Message= NULL"),
                          Line(p, "Command= 0"), Line(p, "IsTargetLocal= False"),
                          Line(p, "Timeout= (250000)")});
         }},
        {"BLooper", [&](long L) { return Dump(Inspect_BLooper, looper, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BLooper", looper),
                          Line(p, "The BLooper must be locked before Wisp can continue!")});
         }},
        {"BApplication", [&](long L) { return Dump(Inspect_BApplication, &app, L, "P: "); },
         [&](int L, int h, int p) {
             // The app_info lines come from another formatter, which gets L+1. At level -1 its
             // header has no unit, while "IsLaunching" below it has one.
             return Text({Header(h, "P: ", "BApplication", &app),
                          AppInfoText(L + 1, "GetAppInfo: ", appInfo), Line(p, "IsLaunching= True"),
                          Line(p, "IsCursorHidden= False"), Line(p, "CountWindows= 0")});
         }},
        {"BApplication, unlocked",
         [&](long L) { return DumpOnOtherThread(Inspect_BApplication, &app, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BApplication", &app),
                          Line(p, "The BLooper must be locked before Wisp can continue!")});
         }},
        {"BClipboard", [&](long L) { return Dump(Inspect_BClipboard, &clipboard, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BClipboard", &clipboard),
                          Line(p, "The BClipboard must be locked before Wisp can continue!")});
         }},
        {"BMessageFilter", [&](long L) { return Dump(Inspect_BMessageFilter, &filter, L, "P: "); },
         [&](int L, int h, int p) {
             // The enum lines too are written by formatters of their own and follow L+1, unlike
             // the three lines before them.
             return Text({Header(h, "P: ", "BMessageFilter", &filter),
                          Line(p, "Command= 1885957735"), Line(p, "FiltersAnyCommand= False"),
                          Line(p, "Looper: Name= NULL"),
                          Line(L + 1,
                               "MessageDelivery: [message_delivery enum, 0x00000001] "
                               "B_DROPPED_DELIVERY"),
                          Line(L + 1,
                               "MessageSource: [message_source enum, 0x00000002] "
                               "B_LOCAL_SOURCE")});
         }},
        {"BMessageQueue", [&](long L) { return Dump(Inspect_BMessageQueue, &queue, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BMessageQueue", &queue), Line(p, "CountMessages= 0"),
                          Line(p, "IsEmpty= 1")});
         }},
        {"BMessageRunner", [&](long L) { return Dump(Inspect_BMessageRunner, &runner, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BMessageRunner", &runner),
                          Line(p,
                               "InitCheck= failed, (-2147483643 or 0x80000005) B_BAD_VALUE, "
                               "Bad value")});
         }},
        {"BMessenger", [&](long L) { return Dump(Inspect_BMessenger, &messenger, L, "P: "); },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BMessenger", &messenger), Line(p, "IsValid= False"),
                          Line(p, "Target: BHandler= NULL, BLooper= NULL"),
                          Line(p, "IsTargetLocal= False"), Line(p, "Team= -1")});
         }},
        {"BFlattenable",
         [&](long L) {
             return Dump(Inspect_BFlattenable, static_cast<BFlattenable*>(&pair), L, "P: ");
         },
         [&](int, int h, int p) {
             return Text({Header(h, "P: ", "BFlattenable", &pair), Line(p, "FlattenedSize= 8"),
                          Line(p, "IsFixedSize= 1"), Line(p, "TypeCode= 1180192850")});
         }},
        {"BRoster", [&](long L) { return Dump(Inspect_BRoster, &roster, L, "P: "); },
         [&](int L, int h, int p) {
             // The two messages are dumped at L+2, so at level -1 they stand at 1, the same level
             // as their labels, and at level 2 they stand at 4, one deeper than the labels at 3.
             return Text({Header(h, "P: ", "BRoster", &roster),
                          AppInfoText(L + 1, "GetActiveAppInfo: ", appInfo),
                          Line(p, "GetRecentDocuments: [BMessage object, ptr=<local>]"),
                          recentDump(L + 2),
                          Line(p, "GetRecentFolders: [BMessage object, ptr=<local>]"),
                          bothRecentDump(L + 2)});
         }},
        {"BPropertyInfo",
         [&](long L) { return Dump(Inspect_BPropertyInfo, &propertyInfo, L, "P: "); },
         [&](int, int h, int) { return Header(h, "P: ", "BPropertyInfo", &propertyInfo); }},
    };
    for (const Case& c : cases) {
        // A negative level, zero and a positive one. At -1 and 0 the header is at 0 and the own
        // lines at 1 alike, but L+1 is 0 for the one and 1 for the other. At 2 both p and L+1 are
        // 3.
        for (const int level : {-1, 0, 2}) {
            const int header = level > 0 ? level : 0;
            EXPECT_SAME_TEXT(c.expected(level, header, header + 1), c.dump(level))
                << c.name << " at level " << level;
        }
    }
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

// --- Object traces ---------------------------------------------------------------------------

TEST(AppKitTraceTest, ApplicationAndLooperThroughAPort) {
    TraceReceiver viewer;
    // Lets through the three calls below that give 5 and 4. The fourth gives 8, which shares no
    // bit with 4, and must not arrive.
    viewer.SetMask(5, 4);
    BApplication app(kSignature);  // locked by this thread
    // Locked by its constructor and not run, so the trace is expected to show one lock and the
    // thread -1 instead of the lock line.
    BLooper* looper = new BLooper("traced");
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    TraceObject(5, 4, 10, "app.cpp", "App::Show", &app, "the application");
    TraceObject(5, 4, 11, "app.cpp", "App::Show", looper, "a looper");
    // The cast gives the null pointer a type, and the heading of the trace names the class by it.
    TraceObject(5, 4, 12, "app.cpp", "App::Show", static_cast<BInvoker*>(nullptr), "no invoker");
    TraceObject(5, 8, 13, "app.cpp", "App::Show", looper, "not wanted");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    // Stops the test if the number is wrong, because the lines below index the vector without a
    // check.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].description, "the application");
    // The first line end closes the heading, the second is the prefix "\n" that the inspector
    // writes before its header. The looper's trace below has the same pair.
    EXPECT_SAME_TEXT(Text({
                         "Inspecting a BApplication:\n\n",
                         Header(0, "", "BApplication", &app),
                         AppInfoText(1, "GetAppInfo: ", info),
                         Line(1, "IsLaunching= True"),
                         Line(1, "IsCursorHidden= False"),
                         Line(1, "CountWindows= 0"),
                     }),
                     MaskLocals(traces[0].details, kLocalLabels));
    EXPECT_SAME_TEXT(Text({
                         "Inspecting a BLooper:\n\n",
                         Header(0, "", "BLooper", looper),
                         Line(1, "CountHandlers= 1"),
                         Line(1, "CountLocks= 1"),
                         Line(1, "CountLockRequests= 1"),
                         Line(1, "IsLocked= True"),
                         Line(1, "Team= " + Num(getpid())),
                         Line(1, "Thread= -1"),
                     }),
                     traces[1].details);
    // No header for a NULL invoker, so the prefix "\n" of the trace is not written either.
    EXPECT_SAME_TEXT("Inspecting a BInvoker:\nThe BInvoker was NULL.\n", traces[2].details);
    // The looper is still locked by its constructor, so Quit can be called directly.
    looper->Quit();
}

}  // namespace
