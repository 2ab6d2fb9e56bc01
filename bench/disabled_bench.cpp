// Disabled traces, each beside its floor measured in the same run:
//   through the macros        beside a bare load-compare-branch on the shared page
//   through the functions     beside an empty exported call
//   a method scope            beside a bare clock read (it records its start whatever)
// each with nobody listening (/0) and with a viewer that listens to other events (/1);
// and, where installed, the disabled calls of spdlog and LTTng-UST.
#include <Message.h>
#include <Window.h>
#include <Wisp.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include "peers/Peers.h"
#include "support/BenchMain.h"
#include "support/BenchViewer.h"
#include "support/Floor.h"

namespace {

using wisp_bench::ControlArea;
using wisp_bench::kCategory;

// Nobody listens (the usual case), or a viewer listens to other events of the category.
enum State { kNoViewer, kMaskOff };

// Reads range(0), so a benchmark that calls this has to be registered with an Arg. It changes the
// one control block that the whole process uses, so it runs before the timed loop and is paired
// with ClearState after it.
void SetState(benchmark::State& state) {
    wisp::ControlBlock* block = ControlArea();
    if (state.range(0) == kMaskOff) {
        // The mask is cleared before the port is set: in the other order there would be a moment
        // with a port in place and an old mask that could still select events.
        block->masks[kCategory].store(0);
        block->port.store(1);  // a port id that is never written to while the mask is off
    } else {
        // Without a port the mask does not matter, so it is left as it is.
        block->port.store(wisp::kNoPort);
    }
}

// Undoes SetState. The benchmarks run one after another in the same process, and those that never
// call SetState, such as the empty call and the peers, would otherwise inherit the port id 1 from
// the one before.
void ClearState() { ControlArea()->port.store(wisp::kNoPort); }

// One relaxed load of the port, a comparison with 0 and a branch marked as unlikely. It is
// measured only without a viewer, so the /1 rows of the macros are held against this same /0
// figure.
void BM_Floor_LoadCompareBranch(benchmark::State& state) {
    SetState(state);
    // The same shared page the library reads, through a pointer the compiler cannot keep.
    wisp::ControlBlock* volatile block = ControlArea();
    // Counting gives the branch a visible effect; with DoNotOptimize after the loop the compiler
    // cannot drop the test as dead code.
    int64_t taken = 0;
    for (auto _ : state) {
        // The volatile qualifies the pointer and not the block, so each round loads the pointer
        // again and then the port through it.
        if (__builtin_expect(block->port.load(std::memory_order_relaxed) >= 0, 0)) taken++;
        // A barrier for the compiler alone, which emits no instruction: it has to assume that
        // memory changed, so a value read in one round cannot be reused in the next.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(taken);
    ClearState();
}
BENCHMARK(BM_Floor_LoadCompareBranch)->Arg(kNoViewer);

// Passes the same list of arguments as the TraceSimple call in BM_Function_TraceSimple, so that
// the floor also pays for setting them up. It does not depend on the viewer's state and takes no
// Arg, hence its name has no "/0".
void BM_Floor_EmptyExportedCall(benchmark::State& state) {
    for (auto _ : state) {
        wisp_bench_empty_call(kCategory, 1, __LINE__, __FILE__, "method", "value %d", 42);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_EmptyExportedCall);

void BM_Floor_ClockRead(benchmark::State& state) {
    for (auto _ : state) {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        // Marks the result as used, so that the time read counts as needed work.
        benchmark::DoNotOptimize(now);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_ClockRead);

// The message is built once, on the first call, and shared by the benchmarks that trace it. They
// fetch it before their loop, so neither the building nor the check of the static is timed. The
// caller must not delete it.
BMessage* SmallMessage() {
    static BMessage message = [] {
        BMessage m('smal');
        m.AddInt32("count", 3);
        m.AddString("name", "small");
        return m;
    }();
    return &message;
}

// Created on the first call and kept until the process ends, so both window benchmarks trace the
// same object. Callers must not quit it, or the next one would get a dangling pointer.
BWindow* AWindow() {
    static BWindow* window = new BWindow(BRect(0, 0, 99, 49), "bench", B_TITLED_WINDOW, 0);
    return window;
}

void BM_Macro_TraceSimple(benchmark::State& state) {
    SetState(state);
    for (auto _ : state) {
        WISP_TRACE(kCategory, 1, "value %d", 42);
        benchmark::ClobberMemory();
    }
    ClearState();
}
// The two Args give the names "BM_Macro_TraceSimple/0" and "/1", which kComparisons refers to.
BENCHMARK(BM_Macro_TraceSimple)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Macro_TraceClass(benchmark::State& state) {
    SetState(state);
    for (auto _ : state) {
        WISP_TRACE_CLASS(kCategory, 1);
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Macro_TraceClass)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Macro_TraceObjectMessage(benchmark::State& state) {
    SetState(state);
    // A real message with fields: if a disabled trace inspected it all the same, the time would
    // rise well above the floor.
    BMessage* message = SmallMessage();
    for (auto _ : state) {
        WISP_TRACE_OBJECT(kCategory, 1, message, "a message");
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Macro_TraceObjectMessage)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Macro_TraceObjectWindow(benchmark::State& state) {
    SetState(state);
    BWindow* window = AWindow();
    for (auto _ : state) {
        WISP_TRACE_OBJECT(kCategory, 1, window, "a window");
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Macro_TraceObjectWindow)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Macro_TraceMethodScope(benchmark::State& state) {
    SetState(state);
    for (auto _ : state) {
        WISP_TRACE_METHOD(kCategory, "value %d", 42);
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Macro_TraceMethodScope)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Function_TraceSimple(benchmark::State& state) {
    SetState(state);
    for (auto _ : state) {
        TraceSimple(kCategory, 1, __LINE__, __FILE__, "method", "value %d", 42);
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Function_TraceSimple)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Function_TraceClass(benchmark::State& state) {
    SetState(state);
    for (auto _ : state) {
        TraceClass(kCategory, 1, __LINE__, __FILE__, "method");
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Function_TraceClass)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Function_TraceObjectMessage(benchmark::State& state) {
    SetState(state);
    BMessage* message = SmallMessage();
    for (auto _ : state) {
        TraceObject(kCategory, 1, __LINE__, __FILE__, "method", message, "a message");
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Function_TraceObjectMessage)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Function_TraceObjectWindow(benchmark::State& state) {
    SetState(state);
    BWindow* window = AWindow();
    for (auto _ : state) {
        TraceObject(kCategory, 1, __LINE__, __FILE__, "method", window, "a window");
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Function_TraceObjectWindow)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Function_TraceMethodScope(benchmark::State& state) {
    SetState(state);
    for (auto _ : state) {
        // The object lives until the end of the loop body, so each round times its constructor and
        // its destructor, with the barrier between them.
        TraceMethod scope(kCategory, __LINE__, __FILE__, "method", "value %d", 42);
        benchmark::ClobberMemory();
    }
    ClearState();
}
BENCHMARK(BM_Function_TraceMethodScope)->Arg(kNoViewer)->Arg(kMaskOff);

void BM_Peer_SpdlogDisabled(benchmark::State& state) {
    if (!wisp_bench::peers::SpdlogAvailable()) {
        // SkipWithError only marks the benchmark as skipped and does not leave the function, so
        // the return is needed to keep the loop from running without the library.
        state.SkipWithError("spdlog is not installed (libspdlog-dev)");
        return;
    }
    for (auto _ : state) {
        wisp_bench::peers::SpdlogDisabledCall(42);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Peer_SpdlogDisabled);

void BM_Peer_LttngDisabled(benchmark::State& state) {
    if (!wisp_bench::peers::LttngAvailable()) {
        state.SkipWithError("LTTng-UST is not installed (liblttng-ust-dev)");
        return;
    }
    for (auto _ : state) {
        // No session is started in this program, which is what makes the tracepoint a disabled one
        // here.
        wisp_bench::peers::LttngTracepoint(kCategory, 1, __LINE__, __FILE__, "method", 42);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Peer_LttngDisabled);

using wisp_bench::Comparison;
// The names must match the registered ones exactly, including the "/0" or "/1" that an Arg adds; a
// floor registered without Arg stands without a suffix. When a benchmark is renamed or its Args
// change, its rows here have to follow.
const Comparison kComparisons[] = {
    {"BM_Macro_TraceSimple/0", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceSimple/1", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceClass/0", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceClass/1", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceObjectMessage/0", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceObjectMessage/1", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceObjectWindow/0", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceObjectWindow/1", "BM_Floor_LoadCompareBranch/0", 1.5, 0},
    {"BM_Macro_TraceMethodScope/0", "BM_Floor_ClockRead", 1.2, 0},
    {"BM_Macro_TraceMethodScope/1", "BM_Floor_ClockRead", 1.2, 0},
    {"BM_Function_TraceSimple/0", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceSimple/1", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceClass/0", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceClass/1", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceObjectMessage/0", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceObjectMessage/1", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceObjectWindow/0", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceObjectWindow/1", "BM_Floor_EmptyExportedCall", 1.2, 0},
    {"BM_Function_TraceMethodScope/0", "BM_Floor_ClockRead", 1.2, 0},
    {"BM_Function_TraceMethodScope/1", "BM_Floor_ClockRead", 1.2, 0},
    {"BM_Macro_TraceSimple/0", "BM_Peer_SpdlogDisabled", 0, 0},
    {"BM_Macro_TraceSimple/0", "BM_Peer_LttngDisabled", 0, 0},
};

}  // namespace

// The BENCHMARK lines have registered everything before main starts. The number of rows is
// computed from the array, so a new row needs no change here.
int main(int argc, char** argv) {
    return wisp_bench::RunBenchmarks(argc, argv, kComparisons,
                                     sizeof(kComparisons) / sizeof(kComparisons[0]));
}
