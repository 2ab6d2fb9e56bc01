// Hostile or careless input: shared state that another user could have planted, arguments no
// caller should pass, and messages larger than a port takes. Nothing crashes, nothing is used
// that must not be, and what is lost is counted.
#include <Wisp.h>
#include <WispNamespace.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Json.h"
#include "support/Process.h"
#include "support/TraceReceiver.h"
#include "support/ViewerProgram.h"

namespace {

using wisp_test::JsonValue;
using wisp_test::ProcessOptions;
using wisp_test::ProcessResult;
using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;
using wisp_test::ViewerProgram;

constexpr uid_t kOtherUser = 12345;

ProcessResult RunViewer(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), WISP_VIEWER_PATH);
    ProcessOptions options;
    options.captureErrors = true;
    return wisp_test::RunProgram(arguments, options);
}

// Runs body with WISP_NAMESPACE set to the test's namespace with the suffix, then removes what
// the namespace holds and sets the test's own again.
void InNamespace(const std::string& suffix, const std::function<void(const std::string&)>& body) {
    std::string own = wisp_namespace();
    std::string name = own + "-" + suffix;
    setenv("WISP_NAMESPACE", name.c_str(), 1);
    body(name);
    remove_area_name(wisp::kAreaName);
    remove_runtime_directory();
    setenv("WISP_NAMESPACE", own.c_str(), 1);
}

// A control area such as another user, or a careless one, could leave under the name of the
// current namespace: every trace wanted, sent to port 1.
class PlantedArea {
public:
    PlantedArea(mode_t mode, off_t size, uid_t owner) {
        char object[256];
        EXPECT_EQ(wisp_area_object_name(wisp::kAreaName, object, sizeof(object)), B_OK);
        fName = object;
        fFd = shm_open(object, O_RDWR | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fFd, 0);
        EXPECT_EQ(ftruncate(fFd, size), 0);
        void* address = mmap(nullptr, wisp::kAreaSize, PROT_READ | PROT_WRITE, MAP_SHARED, fFd, 0);
        EXPECT_NE(address, MAP_FAILED);
        fBlock = static_cast<wisp::ControlBlock*>(address);
        wisp::InitializeControlBlock(fBlock);
        fBlock->port.store(1);
        for (auto& mask : fBlock->masks) mask.store(~0u);
        EXPECT_EQ(fchmod(fFd, mode), 0);
        EXPECT_EQ(fchown(fFd, owner, static_cast<gid_t>(-1)), 0);
    }
    ~PlantedArea() {
        munmap(fBlock, wisp::kAreaSize);
        close(fFd);
        shm_unlink(fName.c_str());
    }

    const wisp::ControlBlock* Block() const { return fBlock; }

private:
    std::string fName;
    int fFd = -1;
    wisp::ControlBlock* fBlock = nullptr;
};

// The library's side of such areas is in trace_test (ForeignOrHostileAreaIsNotUsed); here the
// viewer's: it neither shows nor changes nor listens through an area it must not use.
TEST(HostileAreaTest, ViewerRefusesAnAreaThatIsNotPrivatelyOurs) {
    struct Case {
        const char* name;
        mode_t mode;
        off_t size;
        uid_t owner;
    } cases[] = {
        {"open-to-others", 0644, 4096, geteuid()},
        {"wrong-size", 0600, 8192, geteuid()},
        {"another-owner", 0600, 4096, kOtherUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != geteuid() && geteuid() != 0) {
            ADD_FAILURE() << "not root: the foreign owner case cannot be set up";  // CI is root
            continue;
        }
        InNamespace(c.name, [&](const std::string& name) {
            PlantedArea planted(c.mode, c.size, c.owner);
            for (std::vector<std::string> arguments :
                 {std::vector<std::string>{"--namespace", name, "--set", "3=0"},
                  std::vector<std::string>{"--namespace", name, "--", "/bin/true"}}) {
                ProcessResult result = RunViewer(arguments);
                EXPECT_EQ(result.exitCode, 1) << arguments.back();
                EXPECT_NE(result.errors.find("wisp-view: cannot map the control area: "),
                          std::string::npos)
                    << result.errors;
            }
            EXPECT_EQ(planted.Block()->port.load(), 1);
            EXPECT_EQ(planted.Block()->masks[3].load(), ~0u);
            EXPECT_EQ(planted.Block()->refCount.load(), 1);
        });
    }
}

// A runtime directory that is not privately ours holds no port we write to or listen on: the
// traces of an application are lost without a sound, and a viewer refuses to start.
TEST(HostileRuntimeDirectoryTest, TracesAreLostSilentlyAndTheViewerRefusesToStart) {
    struct Change {
        const char* name;
        void (*apply)(const std::string& path);
        void (*undo)(const std::string& path);
        bool needsRoot;
    } changes[] = {
        {"symlink",
         [](const std::string& path) {
             ASSERT_EQ(rename(path.c_str(), (path + ".real").c_str()), 0);
             ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
         },
         [](const std::string& path) {
             unlink(path.c_str());
             rename((path + ".real").c_str(), path.c_str());
         },
         false},
        {"open-to-others", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0755), 0); },
         [](const std::string& path) { chmod(path.c_str(), 0700); }, false},
        {"another-owner",
         [](const std::string& path) { ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0); },
         [](const std::string& path) { (void)!chown(path.c_str(), geteuid(), getegid()); }, true},
    };
    signal(SIGPIPE, SIG_DFL);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        if (change.needsRoot && geteuid() != 0) continue;
        // The library's area is this test's; the port, and the directory the library looks
        // for it in, belong to the namespace of the case.
        InNamespace(change.name, [&](const std::string& name) {
            port_id port = create_port(100, "hostile directory");
            ASSERT_GT(port, 0);
            std::string directory = wisp_runtime_directory();
            CAM.data.load()->masks[6].store(1);
            CAM.data.load()->port.store(port);

            change.apply(directory);
            TraceSimple(6, 1, __LINE__, __FILE__, "Hostile", "refused");
            ProcessResult viewer = RunViewer({"--namespace", name, "--", "/bin/true"});
            change.undo(directory);

            EXPECT_EQ(viewer.exitCode, 1);
            EXPECT_NE(viewer.errors.find("wisp-view: cannot open a port: "), std::string::npos)
                << viewer.errors;
            // The connection was refused, and a refused one is tried again a few times a
            // second at most.
            usleep(300000);
            TraceSimple(6, 1, __LINE__, __FILE__, "Hostile", "accepted");
            ssize_t size = port_buffer_size_etc(port, B_RELATIVE_TIMEOUT, 2000000);
            ASSERT_GT(size, 0);
            std::vector<char> bytes(static_cast<size_t>(size));
            int32 code = 0;
            ASSERT_EQ(read_port_etc(port, &code, bytes.data(), bytes.size(), B_RELATIVE_TIMEOUT, 0),
                      size);
            BMessage message;
            ASSERT_EQ(message.Unflatten(bytes.data(), size), B_OK);
            const char* description = nullptr;
            ASSERT_EQ(message.FindString(wisp::kDescriptionField, &description), B_OK);
            EXPECT_STREQ(description, "accepted");  // the refused one never arrived
            CAM.data.load()->port.store(wisp::kNoPort);
            delete_port(port);
        });
    }
}

// NULL texts, every event bit, every mask bit and categories outside 0..99, through every
// entry point: the good traces arrive with empty texts, the others are never sent.
TEST(HostileArgumentsTest, NullTextsEveryBitAndOddCategories) {
    TraceReceiver viewer;
    viewer.SetAllMasks(~0u);
    testing::internal::CaptureStdout();  // the method entry prints its message
    TraceClass(7, ~0u, 1, nullptr, nullptr);
    { TraceMethod scope(7, 2, nullptr, nullptr, nullptr); }
    TraceObject(7, ~0u, 3, nullptr, nullptr, static_cast<long>(B_OK), nullptr);
    for (WispCategory category : {-1, 100, INT_MAX}) {
        TraceObject(category, ~0u, 4, "f", "m", static_cast<long>(B_OK), "out of range");
        TraceSimple(category, ~0u, 4, nullptr, nullptr, nullptr);
        TraceClass(category, ~0u, 4, nullptr, nullptr);
        TraceMethod scope(category, 4, nullptr, nullptr, nullptr);
    }
    testing::internal::GetCapturedStdout();

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    ASSERT_EQ(traces.size(), 4u);  // class, entry, exit, object
    for (const ReceivedTrace& trace : traces) {
        SCOPED_TRACE(trace.record.line);
        EXPECT_EQ(trace.record.category, 7);
        EXPECT_EQ(trace.file, "");
        EXPECT_EQ(trace.method, "");
    }
    EXPECT_EQ(traces[0].record.event, ~0u);
    EXPECT_EQ(traces[1].record.event, wisp::kMethodEntryEvent);
    EXPECT_EQ(traces[1].description, "");
    EXPECT_EQ(traces[2].record.event, wisp::kMethodExitEvent);
    EXPECT_EQ(traces[3].description, "");
    EXPECT_EQ(traces[3].details.rfind("Inspecting a status_t:\n", 0), 0u) << traces[3].details;
}

std::vector<JsonValue> JsonLines(const std::string& path) {
    std::vector<JsonValue> objects;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        JsonValue object;
        std::string error;
        EXPECT_TRUE(wisp_test::ParseJson(line, &object, &error)) << error;
        objects.push_back(object);
    }
    return objects;
}

// A trace of this team with the given number, sent by the library's own send routine, which
// never waits; or written here with a timeout that lets it wait for room on the port.
enum class Sending { kLibrary, kWaiting };

void SendNumbered(int32 sequence, const char* description, const BString& details,
                  Sending sending = Sending::kLibrary) {
    wisp::FingerPrint record = {};
    record.category = 8;
    record.event = 1;
    record.thread = find_thread(nullptr);
    record.team = getpid();
    record.time = real_time_clock_usecs();
    record.line = static_cast<uint32>(sequence);
    record.sequence = sequence;
    if (sending == Sending::kLibrary) {
        BString copy(details);
        GatherDataAndSend(&record, "large.cpp", "SendNumbered", description, copy);
        return;
    }
    BMessage message;
    message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString(wisp::kFileField, "large.cpp");
    message.AddString(wisp::kMethodField, "SendNumbered");
    message.AddString(wisp::kDescriptionField, description);
    message.AddString(wisp::kDetailsField, details);
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    ASSERT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
    ASSERT_EQ(write_port_etc(CAM.data.load()->port.load(), wisp::kTraceMessageCode, bytes.data(),
                             bytes.size(), B_TIMEOUT, 10000000),
              B_OK);
}

// A message larger than a port takes in one piece is lost whole, and counted; one of several
// MiB that it takes arrives whole and the viewer shows it. (A port takes what a lane of its
// ring holds, here 8 MiB or more of a 64 MiB ring, or through its socket what the sender's
// socket buffer holds: several MiB for root, whose buffers the platform raises past the
// system's limit; a few hundred KiB for other users.)
TEST(LargeMessageTest, TooLargeIsLostWholeAndCountedLargeArrivesWhole) {
    signal(SIGPIPE, SIG_DFL);
    std::string path = std::string(testing::TempDir()) + "wisp-large-" + std::to_string(getpid());
    ViewerProgram viewer(WISP_VIEWER_PATH, {"--buffer", "64M", "--json", "-o", path});
    ASSERT_TRUE(viewer.Listening());
    const int32 kTooLarge = 16 << 20;
    const int32 kLarge = geteuid() == 0 ? 3 << 20 : 128 << 10;
    BString tooLarge;
    tooLarge.Append('x', kTooLarge);
    BString large;
    large.Append('x', kLarge);

    SendNumbered(1, "first", "");
    SendNumbered(2, "too large", tooLarge);
    SendNumbered(3, "after the too large one", "");
    SendNumbered(4, "large", large);
    // Bytes that are no message, as large: counted as malformed, and the next trace is read.
    // Both are written with a wait: the large trace may still fill the port.
    std::string junk(static_cast<size_t>(kLarge), '\xa5');
    EXPECT_EQ(write_port_etc(viewer.Port(), wisp::kTraceMessageCode, junk.data(), junk.size(),
                             B_TIMEOUT, 10000000),
              B_OK);
    SendNumbered(5, "last", "", Sending::kWaiting);

    ProcessResult result = viewer.Stop(SIGINT);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.errors.find("wisp-view: 4 traces received, 1 lost, 1 malformed\n"),
              std::string::npos)
        << result.errors;
    // In order, but for the loss, which shows where it became certain: at the next trace,
    // or once the port ran empty.
    std::vector<JsonValue> traces;
    std::vector<std::string> kinds;
    int losses = 0;
    for (const JsonValue& line : JsonLines(path)) {
        if (line["kind"].text == "loss") {
            EXPECT_EQ(line["lost"].Integer(), 1);
            losses++;
            continue;
        }
        kinds.push_back(line["kind"].text);
        traces.push_back(line);
    }
    EXPECT_EQ(losses, 1);
    // The viewer's summary closes the JSON output.
    ASSERT_EQ(kinds, (std::vector<std::string>{"trace", "trace", "trace", "malformed", "trace",
                                               "summary"}));
    EXPECT_EQ(traces[1]["description"].text, "after the too large one");
    EXPECT_EQ(traces[2]["details"].text.size(), static_cast<size_t>(kLarge));
    EXPECT_EQ(traces[2]["details"].text, std::string(large.String()));
    EXPECT_EQ(traces[3]["size"].Integer(), static_cast<long long>(kLarge));
    EXPECT_EQ(traces[4]["description"].text, "last");
    unlink(path.c_str());
}

}  // namespace
