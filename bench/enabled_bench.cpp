// Enabled traces delivered to a reader that drains the port, each beside a raw write of the
// same bytes on the same transport (the ring, or the socket alone), and beside the peers:
// spdlog (synchronous to a null sink and a file, asynchronous to a file), glibc syslog() and an
// LTTng-UST tracepoint with a live session. Every benchmark that writes to the port keeps within
// its reader's reach and counts what the reader got ("received", "lost"), so that a drop is
// never mistaken for speed. Given two CPUs or more, the tracing thread and the reader each keep
// to one of their own (BenchViewer), as a traced program and its viewer would.
#include <Message.h>
#include <Wisp.h>
#include <WispPorts.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "peers/Peers.h"
#include "support/BenchMain.h"
#include "support/BenchViewer.h"

namespace {

using wisp_bench::BenchViewer;
using wisp_bench::kCategory;

constexpr const char* kMethod = "void Bench::Method()";

std::unique_ptr<BenchViewer> gViewers[2];  // by Transport

BenchViewer* ViewerOf(BenchViewer::Transport transport) {
    return gViewers[static_cast<int>(transport)].get();
}

// The bytes a trace of each kind puts on the port, built as the library builds them.
std::string Flat(const BMessage& message) {
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

std::string TraceBytes(const char* description, const char* details, bool entryOrder) {
    BMessage message;
    wisp::FingerPrint record = {};
    message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString(wisp::kFileField, __FILE__);
    message.AddString(wisp::kMethodField, kMethod);
    if (entryOrder) message.AddString(wisp::kDetailsField, details);
    message.AddString(wisp::kDescriptionField, description);
    if (!entryOrder) message.AddString(wisp::kDetailsField, details);
    return Flat(message);
}

BMessage* SmallMessage() {
    static BMessage message = [] {
        BMessage m('smal');
        m.AddInt32("count", 3);
        m.AddString("name", "small");
        return m;
    }();
    return &message;
}

std::string ObjectDetails() {
    BString details("Inspecting a BMessage:\n\n");
    Inspect_BMessage(details, SmallMessage(), 0, "", 1, 1);
    return details.String();
}

// Counts, around a benchmark's loop, what the reader received of what was sent, and keeps the
// writer within the reader's reach. A write that finds the port full is dropped, and a drop
// costs less than a delivery: a floor or a trace whose reader falls behind would flatter.
// So every kPaceEvery rounds, while more than kMaxInFlight messages are still on their way,
// the clock stops until the reader has caught up. The counters say what the reader got:
// "received" messages, and the fraction "lost" (0 when the pacing works).
class Delivery {
public:
    Delivery(BenchViewer* viewer, int perIteration)
        : fViewer(viewer), fPerIteration(perIteration), fBefore(viewer->Received()) {}

    // Called once per round, inside the timed loop.
    void Pace(benchmark::State& state) {
        if (++fRounds % kPaceEvery != 0) return;
        if (InFlight() <= kMaxInFlight) return;
        state.PauseTiming();
        // Messages the port refused never arrive: once the reader has got nothing for a
        // while, what is still missing is taken as lost (the "lost" counter shows it).
        int64 seen = fViewer->Received();
        bigtime_t lastProgress = system_time();
        while (InFlight() > kMaxInFlight / 4) {
            snooze(50);
            int64 now = fViewer->Received();
            if (now != seen) {
                seen = now;
                lastProgress = system_time();
            } else if (system_time() - lastProgress > kGiveUpAfter) {
                fGivenUp += InFlight();
                break;
            }
        }
        state.ResumeTiming();
    }

    void Report(benchmark::State& state) {
        // What is still on its way arrives within a moment.
        int64 received = fViewer->Received();
        for (int quiet = 0; quiet < 5;) {
            snooze(10000);
            int64 now = fViewer->Received();
            quiet = now == received ? quiet + 1 : 0;
            received = now;
        }
        double sent = static_cast<double>(state.iterations()) * fPerIteration;
        double got = static_cast<double>(received - fBefore);
        state.counters["received"] = got;
        state.counters["lost"] = sent > 0 ? 1 - got / sent : 0;
    }

private:
    // The reader takes what the port holds in batches and, after one of few messages, naps
    // for a millisecond first, as wisp-view's does: meanwhile a writer of ~100 ns a trace
    // would put some 10,000 messages into its lane, several times what one lane of the
    // viewer's ring holds (2 MiB) for 1000-character descriptions. The pacing bounds them
    // instead: at most kMaxInFlight messages and kPaceEvery rounds more are on their way,
    // 1,088 messages of at most 20 cells (1.3 MiB) here, so that a paced writer never finds its
    // lane full.
    static constexpr int64 kMaxInFlight = 1024;
    static constexpr int64 kPaceEvery = 64;
    static constexpr bigtime_t kGiveUpAfter = 200000;

    int64 InFlight() const {
        return fRounds * fPerIteration - fGivenUp - (fViewer->Received() - fBefore);
    }

    BenchViewer* fViewer;
    int64 fPerIteration;
    int64 fBefore;
    int64 fRounds = 0;
    int64 fGivenUp = 0;
};

// The messages of one trace (two for a method pair), written as the library writes them.
void RawWrite(benchmark::State& state, BenchViewer::Transport transport,
              std::vector<std::string> messages) {
    BenchViewer* viewer = ViewerOf(transport);
    viewer->Listen(1);
    Delivery delivery(viewer, static_cast<int>(messages.size()));
    for (auto _ : state) {
        for (const std::string& bytes : messages) {
            write_port_etc(viewer->Port(), wisp::kTraceMessageCode, bytes.data(), bytes.size(),
                           B_TIMEOUT, 1);
        }
        delivery.Pace(state);
    }
    delivery.Report(state);
    viewer->Off();
}

void TraceSimpleLoop(benchmark::State& state, BenchViewer::Transport transport) {
    BenchViewer* viewer = ViewerOf(transport);
    viewer->Listen(1);
    Delivery delivery(viewer, 1);
    for (auto _ : state) {
        TraceSimple(kCategory, 1, __LINE__, __FILE__, kMethod, "value %d", 42);
        delivery.Pace(state);
    }
    delivery.Report(state);
    viewer->Off();
}

void TraceClassLoop(benchmark::State& state, BenchViewer::Transport transport) {
    BenchViewer* viewer = ViewerOf(transport);
    viewer->Listen(1);
    Delivery delivery(viewer, 1);
    for (auto _ : state) {
        TraceClass(kCategory, 1, __LINE__, __FILE__, kMethod);
        delivery.Pace(state);
    }
    delivery.Report(state);
    viewer->Off();
}

void TraceObjectLoop(benchmark::State& state, BenchViewer::Transport transport) {
    BenchViewer* viewer = ViewerOf(transport);
    viewer->Listen(1);
    Delivery delivery(viewer, 1);
    BMessage* message = SmallMessage();
    for (auto _ : state) {
        TraceObject(kCategory, 1, __LINE__, __FILE__, kMethod, message, "a message");
        delivery.Pace(state);
    }
    delivery.Report(state);
    viewer->Off();
}

// A description of the given number of characters, formatted from "%s".
void TraceSimpleTextLoop(benchmark::State& state, BenchViewer::Transport transport, size_t length) {
    BenchViewer* viewer = ViewerOf(transport);
    viewer->Listen(1);
    Delivery delivery(viewer, 1);
    const std::string text(length, 'd');
    for (auto _ : state) {
        TraceSimple(kCategory, 1, __LINE__, __FILE__, kMethod, "%s", text.c_str());
        delivery.Pace(state);
    }
    delivery.Report(state);
    viewer->Off();
}

// Not paced: as fast as the thread can trace, while the viewer's reader reads as wisp-view does.
// What the reader did not get ("lost") found its lane full: how far a program tracing flat out
// outruns its viewer. Not a figure of speed (a drop costs less than a delivery).
void TraceSimpleUnpacedLoop(benchmark::State& state, size_t length) {
    BenchViewer* viewer = ViewerOf(BenchViewer::Transport::kRing);
    viewer->Listen(1);
    Delivery delivery(viewer, 1);
    const std::string text(length, 'd');
    for (auto _ : state) TraceSimple(kCategory, 1, __LINE__, __FILE__, kMethod, "%s", text.c_str());
    delivery.Report(state);
    viewer->Off();
}

// The entry prints its message to standard output: sent to /dev/null meanwhile.
void TraceMethodPairLoop(benchmark::State& state, BenchViewer::Transport transport) {
    BenchViewer* viewer = ViewerOf(transport);
    viewer->Listen(wisp::kMethodEntryEvent | wisp::kMethodExitEvent);
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(null, STDOUT_FILENO);
    Delivery delivery(viewer, 2);
    for (auto _ : state) {
        { TraceMethod scope(kCategory, __LINE__, __FILE__, kMethod, "value %d", 42); }
        delivery.Pace(state);
    }
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(null);
    delivery.Report(state);
    viewer->Off();
}

void SpdlogLoop(benchmark::State& state, wisp_bench::peers::SpdlogSink sink) {
    std::string reason;
    if (!wisp_bench::peers::SpdlogStart(sink, &reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state) wisp_bench::peers::SpdlogLog(42);
    wisp_bench::peers::SpdlogStop();
}

std::string gSyslogSkip;
std::string gLttngSkip = "not started";

void BM_Peer_Syslog(benchmark::State& state) {
    if (!gSyslogSkip.empty()) {
        state.SkipWithError(gSyslogSkip.c_str());
        return;
    }
    for (auto _ : state) wisp_bench::peers::SyslogLog(42);
}

void BM_Peer_LttngSession(benchmark::State& state) {
    if (!gLttngSkip.empty()) {
        state.SkipWithError(gLttngSkip.c_str());
        return;
    }
    for (auto _ : state) {
        wisp_bench::peers::LttngTracepoint(kCategory, 1, __LINE__, __FILE__, kMethod, 42);
    }
}

void RegisterAll() {
    using T = BenchViewer::Transport;
    const std::string simple = TraceBytes("value 42", "", false);
    const std::string plain = TraceBytes("", "", false);
    const std::string entry = TraceBytes("value 42", "", true);
    const std::string exit = TraceBytes(".000000", "", false);
    const std::string object = TraceBytes("a message", ObjectDetails().c_str(), false);
    for (auto [transport, name] : {std::pair{T::kRing, "Ring"}, std::pair{T::kSocket, "Socket"}}) {
        std::string prefix = std::string("BM_") + name + "_";
        benchmark::RegisterBenchmark((prefix + "RawSimpleBytes").c_str(), RawWrite, transport,
                                     std::vector<std::string>{simple});
        benchmark::RegisterBenchmark((prefix + "TraceSimple").c_str(), TraceSimpleLoop, transport);
        benchmark::RegisterBenchmark((prefix + "RawClassBytes").c_str(), RawWrite, transport,
                                     std::vector<std::string>{plain});
        benchmark::RegisterBenchmark((prefix + "TraceClass").c_str(), TraceClassLoop, transport);
        benchmark::RegisterBenchmark((prefix + "RawMethodPairBytes").c_str(), RawWrite, transport,
                                     std::vector<std::string>{entry, exit});
        benchmark::RegisterBenchmark((prefix + "TraceMethodPair").c_str(), TraceMethodPairLoop,
                                     transport);
        for (size_t length : {10, 1000}) {
            const std::string number = std::to_string(length);
            benchmark::RegisterBenchmark(
                (prefix + "RawText" + number + "Bytes").c_str(), RawWrite, transport,
                std::vector<std::string>{TraceBytes(std::string(length, 'd').c_str(), "", false)});
            benchmark::RegisterBenchmark((prefix + "TraceSimpleText" + number).c_str(),
                                         TraceSimpleTextLoop, transport, length);
        }
        benchmark::RegisterBenchmark((prefix + "RawObjectBytes").c_str(), RawWrite, transport,
                                     std::vector<std::string>{object});
        benchmark::RegisterBenchmark((prefix + "TraceObjectMessage").c_str(), TraceObjectLoop,
                                     transport);
    }
    for (size_t length : {10, 1000}) {
        benchmark::RegisterBenchmark(
            ("BM_Ring_TraceSimpleUnpaced" + std::to_string(length)).c_str(), TraceSimpleUnpacedLoop,
            length);
    }
    using S = wisp_bench::peers::SpdlogSink;
    benchmark::RegisterBenchmark("BM_Peer_SpdlogNullSink", SpdlogLoop, S::kNull);
    benchmark::RegisterBenchmark("BM_Peer_SpdlogFileSink", SpdlogLoop, S::kFile);
    benchmark::RegisterBenchmark("BM_Peer_SpdlogAsyncFileSink", SpdlogLoop, S::kAsyncFile);
    benchmark::RegisterBenchmark("BM_Peer_Syslog", BM_Peer_Syslog);
    benchmark::RegisterBenchmark("BM_Peer_LttngSession", BM_Peer_LttngSession);
}

void SetUp() {
    // First, while the process has a single thread: a private mount namespace needs that.
    if (!wisp_bench::peers::SyslogStart(&gSyslogSkip)) {
        if (gSyslogSkip.empty()) gSyslogSkip = "syslog could not be opened";
    }
    gViewers[0] = std::make_unique<BenchViewer>(BenchViewer::Transport::kRing);
    gViewers[1] = std::make_unique<BenchViewer>(BenchViewer::Transport::kSocket);
    gLttngSkip.clear();
    if (!wisp_bench::peers::LttngStartSession(&gLttngSkip) && gLttngSkip.empty()) {
        gLttngSkip = "the LTTng session could not be started";
    }
}

void TearDown() {
    wisp_bench::peers::LttngStopSession();
    wisp_bench::peers::SyslogStop();
    gViewers[0].reset();
    gViewers[1].reset();
}

using wisp_bench::Comparison;
const Comparison kComparisons[] = {
    {"BM_Socket_TraceSimple", "BM_Socket_RawSimpleBytes", 1.3, 0},
    {"BM_Socket_TraceSimple", "BM_Peer_Syslog", 1.0, 0},
    {"BM_Socket_TraceClass", "BM_Socket_RawClassBytes", 0, 0},
    {"BM_Socket_TraceMethodPair", "BM_Socket_RawMethodPairBytes", 0, 0},
    {"BM_Socket_TraceObjectMessage", "BM_Socket_RawObjectBytes", 0, 0},
    {"BM_Ring_TraceSimple", "BM_Ring_RawSimpleBytes", 0, 400},
    {"BM_Ring_TraceClass", "BM_Ring_RawClassBytes", 0, 300},
    {"BM_Ring_TraceSimple", "BM_Peer_LttngSession", 1.0, 0},
    {"BM_Ring_TraceClass", "BM_Peer_LttngSession", 0.8, 0},
    {"BM_Ring_TraceObjectMessage", "BM_Ring_TraceSimple", 3.0, 0},
    {"BM_Ring_TraceSimpleText1000", "BM_Ring_TraceSimpleText10", 1.5, 0},
    {"BM_Ring_RawText1000Bytes", "BM_Ring_RawText10Bytes", 0, 0},
    {"BM_Ring_TraceSimpleText1000", "BM_Ring_RawText1000Bytes", 0, 0},
    {"BM_Ring_TraceMethodPair", "BM_Ring_RawMethodPairBytes", 0, 0},
    {"BM_Ring_TraceObjectMessage", "BM_Ring_RawObjectBytes", 0, 0},
    {"BM_Ring_TraceSimple", "BM_Socket_TraceSimple", 0, 0},
    {"BM_Ring_TraceSimple", "BM_Peer_SpdlogNullSink", 0, 0},
    {"BM_Ring_TraceSimple", "BM_Peer_SpdlogFileSink", 0, 0},
    {"BM_Ring_TraceSimple", "BM_Peer_SpdlogAsyncFileSink", 0, 0},
    {"BM_Ring_TraceSimple", "BM_Peer_Syslog", 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (getenv("WISP_BENCH_NAMESPACE") != nullptr) RegisterAll();
    return wisp_bench::RunBenchmarks(argc, argv, kComparisons,
                                     sizeof(kComparisons) / sizeof(kComparisons[0]), &SetUp,
                                     &TearDown);
}
