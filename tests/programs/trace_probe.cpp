// A traced application for the trace tests: it runs in the namespace of the test that starts
// it (WISP_NAMESPACE is inherited) and traces as its arguments say.
//   trace_probe simple CATEGORY EVENT COUNT   send COUNT simple traces, print what it saw
//   trace_probe exit-while-tracing            threads trace while the process exits
//   trace_probe trace-after-teardown          a trace after the library's static teardown
#include <Wisp.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The library's teardown, run early: what a trace from a later static destructor meets. (An
// exit handler of the executable cannot show it: the executable is finalised before the
// libraries it uses.) Running the destructor twice is harmless: the second finds no area.
int TraceAfterTeardown() {
    CAM.~WispAreaManager();
    TraceSimple(1, 1, __LINE__, __FILE__, "TraceAfterTeardown", "after teardown");
    return CAM.data.load()->port.load() == wisp::kNoPort ? 0 : 1;
}

int Simple(int category, unsigned event, int count) {
    printf("enabled=%d refCount=%d\n", WispIsEnabled(category, event) ? 1 : 0,
           CAM.data.load()->refCount.load());
    for (int i = 0; i < count; i++) TraceSimple(category, event, 7, "probe.cpp", "Simple", "%d", i);
    return 0;
}

int ExitWhileTracing() {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([] {
            for (;;) TraceSimple(1, 1, __LINE__, __FILE__, "ExitWhileTracing", "busy");
        });
    }
    for (auto& thread : threads) thread.detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    exit(0);  // static teardown runs while the threads go on tracing
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && strcmp(argv[1], "simple") == 0) {
        return Simple(atoi(argv[2]), static_cast<unsigned>(strtoul(argv[3], nullptr, 0)),
                      atoi(argv[4]));
    }
    if (argc >= 2 && strcmp(argv[1], "exit-while-tracing") == 0) return ExitWhileTracing();
    if (argc >= 2 && strcmp(argv[1], "trace-after-teardown") == 0) return TraceAfterTeardown();
    fprintf(stderr, "usage: trace_probe simple CATEGORY EVENT COUNT | exit-while-tracing | "
                    "trace-after-teardown\n");
    return 2;
}
