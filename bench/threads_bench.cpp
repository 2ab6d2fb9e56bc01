// Threads tracing at once into one viewer's ring, and the one thread that reads it as wisp-view
// does. BM_Ring_TraceSimple/threads:N: N threads call the real TraceSimple (enabled through the
// control area) into a ring of the size wisp-view makes, while a reader thread drains it with
// wisp_read_port_messages, as wisp-view's receiving thread does.
//
// Paced to the reader: one reader takes fewer messages per second than several tracing threads
// make, and a trace that finds its lane full is dropped, which costs less than a delivery. So
// while more messages are on their way than the lanes surely hold, a writer's clock stops until
// the reader has caught up: no trace is dropped and none waits in the timed part, and the
// figure is the rate the tracing threads make on their own (items per second over the mean of
// their timed times), with the reader reading beside them. "received" and "lost" say what the
// reader got (lost is 0 when the pacing works); "paused" is the share of the first thread's
// time that its clock stood still, waiting for the reader: how far the reader, not the tracing
// threads, bounds what a viewer gets. "of_one_thread" is the rate as a multiple of one
// thread's in the same run.
//
// Each thread (the reader too) keeps to a core of its own when the program may use enough of
// them (scripts/bench runs it on its scaling cores), as threads on an idle machine would be
// spread; with fewer cores the scheduler places them.
#include <OS.h>
#include <Wisp.h>
#include <WispPorts.h>
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/BenchMain.h"
#include "support/BenchViewer.h"

namespace {

using wisp_bench::AllowedCpus;
using wisp_bench::kCategory;
using wisp_bench::kViewerCapacity;
using wisp_bench::kViewerReadBuffer;
using wisp_bench::PinTo;
using Clock = std::chrono::steady_clock;

constexpr int kMaxThreads = 64;
// The wait of wisp-view's reading thread (tools/wisp-view/sources/ReceiveThread.cpp).
constexpr bigtime_t kReadWait = 100000;
// A lane of the viewer's ring (2 MiB) holds about 8000 of these traces (four cells each). The
// messages on their way never exceed kMaxInFlight plus what the other threads wrote since they
// last said (kPaceEvery each), wherever they are: far below one lane, so no write finds its
// lane full.
constexpr int64 kMaxInFlight = 2048;
constexpr int64 kPaceEvery = 64;
// A writer that sees no message arrive for this long takes what is missing as lost.
constexpr bigtime_t kGiveUpAfter = 200000;

// A word per thread on a line of its own: the writers say how far they are without sharing a
// line per trace.
struct alignas(64) ThreadSlot {
    std::atomic<int64> sent{0};
    std::atomic<double> timedSeconds{0};
    std::atomic<bool> done{false};
};

// One run of the benchmark: the port, its reader, and what each thread has sent.
struct PacedRun {
    port_id port = -1;
    std::thread reader;
    std::atomic<bool> stop{false};
    alignas(64) std::atomic<int64> received{0};
    alignas(64) std::atomic<int64> givenUp{0};
    ThreadSlot slots[kMaxThreads];

    int64 InFlight(int threads) const {
        int64 sent = 0;
        for (int i = 0; i < threads; i++) sent += slots[i].sent.load(std::memory_order_relaxed);
        return sent - givenUp.load(std::memory_order_relaxed) -
               received.load(std::memory_order_relaxed);
    }
};
PacedRun gRun;
double gOneThreadRate = 0;  // traces per second with one thread, from this run

// Keeps the calling benchmark thread to a CPU of its own while it lives, when the program may
// use more CPUs than the benchmark has threads (the last one is then the reader's).
class CoreOfItsOwn {
public:
    explicit CoreOfItsOwn(const benchmark::State& state) : fCpus(AllowedCpus()) {
        fPinned = static_cast<int>(fCpus.size()) > state.threads() &&
                  sched_getaffinity(0, sizeof(fBefore), &fBefore) == 0;
        if (fPinned) PinTo(pthread_self(), fCpus[state.thread_index()]);
    }
    ~CoreOfItsOwn() {
        if (fPinned) pthread_setaffinity_np(pthread_self(), sizeof(fBefore), &fBefore);
    }
    void PinReader(std::thread* reader) const {
        if (fPinned) PinTo(reader->native_handle(), fCpus.back());
    }

private:
    std::vector<int> fCpus;
    cpu_set_t fBefore;
    bool fPinned = false;
};

void StartReader() {
    gRun.reader = std::thread([] {
        std::vector<char> buffer(kViewerReadBuffer);
        while (!gRun.stop.load(std::memory_order_relaxed)) {
            int32 count = 0;
            if (wisp_read_port_messages(gRun.port, buffer.data(), buffer.size(), &count,
                                        B_RELATIVE_TIMEOUT, kReadWait) >= 0) {
                gRun.received.fetch_add(count, std::memory_order_relaxed);
            }
        }
    });
}

// Stops the calling writer's clock while more than kMaxInFlight messages are on their way,
// until the reader is down to a quarter of that. Returns the seconds it stood still.
double PaceWriter(benchmark::State& state, int index, int64 sent) {
    gRun.slots[index].sent.store(sent, std::memory_order_relaxed);
    if (gRun.InFlight(state.threads()) <= kMaxInFlight) return 0;
    state.PauseTiming();
    Clock::time_point pausedAt = Clock::now();
    int64 seen = gRun.received.load(std::memory_order_relaxed);
    bigtime_t lastProgress = system_time();
    for (;;) {
        int64 inFlight = gRun.InFlight(state.threads());
        if (inFlight <= kMaxInFlight / 4) break;
        snooze(20);
        int64 now = gRun.received.load(std::memory_order_relaxed);
        if (now != seen) {
            seen = now;
            lastProgress = system_time();
        } else if (system_time() - lastProgress > kGiveUpAfter) {
            // Refused messages never arrive; the "lost" counter shows them.
            gRun.givenUp.fetch_add(inFlight, std::memory_order_relaxed);
            break;
        }
    }
    double paused = std::chrono::duration<double>(Clock::now() - pausedAt).count();
    state.ResumeTiming();
    return paused;
}

// Waits until the reader has got everything sent, or has got nothing more for a while.
int64 WaitForReader(int64 sent) {
    int64 received = gRun.received.load();
    for (int quiet = 0; received < sent && quiet < 5;) {
        snooze(10000);
        int64 now = gRun.received.load();
        quiet = now == received ? quiet + 1 : 0;
        received = now;
    }
    return received;
}

void BM_Ring_TraceSimple(benchmark::State& state) {
    const int index = state.thread_index();
    const int threads = state.threads();
    if (threads > kMaxThreads) {
        state.SkipWithError("too many threads");
        return;
    }
    CoreOfItsOwn core(state);
    wisp::ControlBlock* block = wisp_bench::ControlArea();
    if (index == 0) {
        // Before the loop: every thread waits there until the first has made the port.
        gRun.port = wisp_create_port_sized(kViewerCapacity, "bench threads", 0);
        gRun.stop = false;
        gRun.received = 0;
        gRun.givenUp = 0;
        for (ThreadSlot& slot : gRun.slots) {
            slot.sent = 0;
            slot.timedSeconds = 0;
            slot.done = false;
        }
        StartReader();
        core.PinReader(&gRun.reader);
        block->masks[kCategory].store(1);
        block->port.store(gRun.port);
    }
    // The thread's own clock, as the library's timer runs: from its first trace to its last,
    // without its pauses (nor the waits for the other threads before and after the loop).
    const int64 last = static_cast<int64>(state.max_iterations);
    int64 sent = 0;
    double paused = 0;
    Clock::time_point start, end;
    for (auto _ : state) {
        if (sent == 0) start = Clock::now();
        TraceSimple(kCategory, 1, __LINE__, __FILE__, "void Bench::Run()", "value %d", 42);
        if (++sent % kPaceEvery == 0) paused += PaceWriter(state, index, sent);
        if (sent == last) end = Clock::now();
    }
    double seconds = std::chrono::duration<double>(end - start).count() - paused;
    state.SetItemsProcessed(sent);
    gRun.slots[index].sent.store(sent);
    gRun.slots[index].timedSeconds.store(seconds);
    gRun.slots[index].done.store(true);
    if (index != 0) return;

    // Every thread has left its loop (the loops end together); the others say what they sent.
    block->port.store(wisp::kNoPort);
    int64 total = 0;
    double timed = 0;
    for (int i = 0; i < threads; i++) {
        for (int wait = 0; !gRun.slots[i].done.load() && wait < 1000; wait++) snooze(1000);
        total += gRun.slots[i].sent.load();
        timed += gRun.slots[i].timedSeconds.load();
    }
    int64 received = WaitForReader(total);
    gRun.stop = true;
    gRun.reader.join();
    delete_port(gRun.port);
    // The rate as items_per_second gives it: every thread's traces over the mean of their times.
    double rate = timed > 0 ? static_cast<double>(total) / (timed / threads) : 0;
    state.counters["received"] = static_cast<double>(received);
    state.counters["lost"] = total > 0 ? 1 - static_cast<double>(received) / total : 0;
    state.counters["paused"] = seconds + paused > 0 ? paused / (seconds + paused) : 0;
    if (threads == 1) gOneThreadRate = rate;
    if (gOneThreadRate > 0) state.counters["of_one_thread"] = rate / gOneThreadRate;
}
BENCHMARK(BM_Ring_TraceSimple)
    ->ThreadRange(1, 8)  // 1, 2, 4 and 8
    ->UseRealTime()
    ->MinTime(1.0);

// What every trace of a team must do, alone: draw its number from the one team-wide counter
// with an atomic add, as the trace path does. With nothing between the adds, a core often makes
// several before the line moves on, so this is a bound far above the traces' rate, not their
// floor: a trace's add finds the line at another core nearly every time.
alignas(64) int32 gTeamCounter = 1;

void BM_Floor_TeamCounter(benchmark::State& state) {
    CoreOfItsOwn core(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(__atomic_fetch_add(&gTeamCounter, 1, __ATOMIC_RELAXED));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Floor_TeamCounter)
    ->ThreadRange(1, 8)  // 1, 2, 4 and 8
    ->UseRealTime()
    ->MinTime(1.0);

// The same counter drawn as tracing threads draw it: one add, then about a trace's worth of
// work of the thread's own (a chain of multiplications in registers, no memory) before the
// next. Each add then finds the line at another core, as a trace's does, and the rate of
// threads beside one thread's is how far the counter alone lets tracing threads scale.
void BM_Floor_TeamCounterSpaced(benchmark::State& state) {
    CoreOfItsOwn core(state);
    uint64_t work = static_cast<uint64_t>(state.thread_index()) + 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(__atomic_fetch_add(&gTeamCounter, 1, __ATOMIC_RELAXED));
        for (int i = 0; i < 100; i++) {
            work = work * 6364136223846793005ULL + 1442695040888963407ULL;
            benchmark::DoNotOptimize(work);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Floor_TeamCounterSpaced)
    ->ThreadRange(1, 8)  // 1, 2, 4 and 8
    ->UseRealTime()
    ->MinTime(1.0);

// The table compares time per trace (over all threads): a quarter of one thread's is four times
// its rate.
using wisp_bench::Comparison;
const Comparison kComparisons[] = {
    {"BM_Ring_TraceSimple/min_time:1.000/real_time/threads:2",
     "BM_Ring_TraceSimple/min_time:1.000/real_time/threads:1", 0, 0},
    {"BM_Ring_TraceSimple/min_time:1.000/real_time/threads:4",
     "BM_Ring_TraceSimple/min_time:1.000/real_time/threads:1", 0, 0},
    {"BM_Ring_TraceSimple/min_time:1.000/real_time/threads:8",
     "BM_Ring_TraceSimple/min_time:1.000/real_time/threads:1", 0.25, 0},
    {"BM_Ring_TraceSimple/min_time:1.000/real_time/threads:8",
     "BM_Floor_TeamCounter/min_time:1.000/real_time/threads:8", 0, 0},
    {"BM_Floor_TeamCounter/min_time:1.000/real_time/threads:8",
     "BM_Floor_TeamCounter/min_time:1.000/real_time/threads:1", 0, 0},
    {"BM_Ring_TraceSimple/min_time:1.000/real_time/threads:8",
     "BM_Floor_TeamCounterSpaced/min_time:1.000/real_time/threads:8", 0, 0},
    {"BM_Floor_TeamCounterSpaced/min_time:1.000/real_time/threads:8",
     "BM_Floor_TeamCounterSpaced/min_time:1.000/real_time/threads:1", 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
    return wisp_bench::RunBenchmarks(argc, argv, kComparisons,
                                     sizeof(kComparisons) / sizeof(kComparisons[0]));
}
