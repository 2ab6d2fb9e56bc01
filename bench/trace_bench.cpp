// The cost of a trace, each beside its floor measured in the same run:
//   disabled trace through the macros   vs a bare load-compare-branch on the shared page
//   disabled trace through the function vs an empty exported call
//   enabled simple trace to a reader    vs write_port_etc of the same flattened bytes
#include <Message.h>
#include <OS.h>
#include <WispNamespace.h>
#include <Wisp.h>
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/Floor.h"

namespace {

constexpr WispCategory kCategory = 7;

// The benchmark is its own viewer, in a namespace of its own, with a thread draining the port.
class Viewer {
public:
    Viewer() {
        void* address = nullptr;
        area_id found = find_area(wisp::kAreaName);
        fArea = clone_area(wisp::kAreaName, &address, B_ANY_ADDRESS, B_READ_AREA | B_WRITE_AREA,
                           found);
        fBlock = static_cast<wisp::ControlBlock*>(address);
        fPort = create_port(100000, "bench viewer");
        fDrain = std::thread([this] {
            std::vector<char> buffer(1 << 16);
            int32 code;
            while (!fStop.load()) {
                read_port_etc(fPort, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT,
                              100000);
            }
        });
    }
    ~Viewer() {
        fStop.store(true);
        fDrain.join();
        fBlock->port.store(wisp::kNoPort);
        delete_port(fPort);
        delete_area(fArea);
        remove_area_name(wisp::kAreaName);
        remove_runtime_directory();
    }
    void Listen(uint32 mask) {
        fBlock->masks[kCategory].store(mask);
        fBlock->port.store(fPort);
    }
    void Off() { fBlock->port.store(wisp::kNoPort); }
    port_id Port() const { return fPort; }
    wisp::ControlBlock* Block() const { return fBlock; }

private:
    wisp::ControlBlock* fBlock = nullptr;
    area_id fArea = -1;
    port_id fPort = -1;
    std::atomic<bool> fStop{false};
    std::thread fDrain;
};

Viewer* gViewer = nullptr;

void BM_Floor_LoadCompareBranch(benchmark::State& state) {
    gViewer->Off();
    // The same shared page the library reads, through a pointer the compiler cannot keep.
    wisp::ControlBlock* volatile block = gViewer->Block();
    int64_t taken = 0;
    for (auto _ : state) {
        if (__builtin_expect(block->port.load(std::memory_order_relaxed) >= 0, 0)) taken++;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(taken);
}
BENCHMARK(BM_Floor_LoadCompareBranch);

void BM_Disabled_Macro(benchmark::State& state) {
    gViewer->Off();
    for (auto _ : state) {
        WISP_TRACE(kCategory, 1, "value %d", 42);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Disabled_Macro);

void BM_Disabled_MacroMaskOff(benchmark::State& state) {
    gViewer->Listen(0);
    for (auto _ : state) {
        WISP_TRACE(kCategory, 1, "value %d", 42);
        benchmark::ClobberMemory();
    }
    gViewer->Off();
}
BENCHMARK(BM_Disabled_MacroMaskOff);

void BM_Floor_EmptyExportedCall(benchmark::State& state) {
    for (auto _ : state) {
        wisp_bench_empty_call(kCategory, 1, __LINE__, __FILE__, "method", "value %d", 42);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Floor_EmptyExportedCall);

void BM_Disabled_Function(benchmark::State& state) {
    gViewer->Off();
    for (auto _ : state) {
        TraceSimple(kCategory, 1, __LINE__, __FILE__, "method", "value %d", 42);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Disabled_Function);

void BM_Disabled_FunctionClass(benchmark::State& state) {
    gViewer->Off();
    for (auto _ : state) {
        TraceClass(kCategory, 1, __LINE__, __FILE__, "method");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Disabled_FunctionClass);

// The bytes of a trace like the one BM_Enabled_TraceSimple sends.
std::string FlatTrace() {
    BMessage message;
    wisp::FingerPrint record = {};
    message.AddData("P", B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString("F", __FILE__);
    message.AddString("M", "method");
    message.AddString("D", "value 42");
    message.AddString("X", "");
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

void BM_Floor_RawPortWrite(benchmark::State& state) {
    gViewer->Listen(1);
    std::string bytes = FlatTrace();
    for (auto _ : state) {
        write_port_etc(gViewer->Port(), wisp::kTraceMessageCode, bytes.data(), bytes.size(),
                       B_TIMEOUT, 1);
    }
    gViewer->Off();
}
BENCHMARK(BM_Floor_RawPortWrite);

void BM_Enabled_TraceSimple(benchmark::State& state) {
    gViewer->Listen(1);
    for (auto _ : state) TraceSimple(kCategory, 1, __LINE__, __FILE__, "method", "value %d", 42);
    gViewer->Off();
}
BENCHMARK(BM_Enabled_TraceSimple);

}  // namespace

int main(int argc, char** argv) {
    // Runs in a namespace of its own so that no viewer of the user's sees the traces. The
    // library mapped its area at load, before this; re-exec once with the namespace set.
    if (getenv("WISP_BENCH_NAMESPACE") == nullptr) {
        std::string name = "bench-" + std::to_string(getpid());
        setenv("WISP_NAMESPACE", name.c_str(), 1);
        setenv("WISP_BENCH_NAMESPACE", name.c_str(), 1);
        execv("/proc/self/exe", argv);
        perror("execv");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Viewer viewer;
    gViewer = &viewer;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
