// A small traced application: simple traces in several categories and with several events,
// nested method scopes, class traces, object traces, and worker threads that trace at the
// same time.
// Run it under the viewer:  wisp-view -- demo
#include <Wisp.h>

#include "ObjectTraces.h"

#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The demo's categories: a viewer can pick them with --only or --category.
enum : WispCategory {
    kStartupCategory = 1,
    kWorkerCategory = 2,
    kComputeCategory = 3,
    kStorageCategory = 4,
};

// The demo's own event bits (64 and 128 are the method entry and exit).
enum : WispEvent {
    kInfoEvent = 1,
    kWarningEvent = 2,
    kDetailEvent = 4,
};

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Class traces in the constructor and destructor: the record, file and method alone.
class Inventory {
public:
    explicit Inventory(int capacity) : fCapacity(capacity) {
        WISP_TRACE_CLASS(kStorageCategory, kInfoEvent);
    }
    ~Inventory() { WISP_TRACE_CLASS(kStorageCategory, kInfoEvent); }

    bool Add(const std::string& item) {
        WISP_TRACE_METHOD(kStorageCategory, "item=%s", item.c_str());
        if (static_cast<int>(fItems.size()) == fCapacity) {
            WISP_TRACE(kStorageCategory, kWarningEvent, "inventory full, %s left out",
                       item.c_str());
            return false;
        }
        fItems.push_back(item);
        WISP_TRACE(kStorageCategory, kDetailEvent, "%zu of %d places taken", fItems.size(),
                   fCapacity);
        return true;
    }

private:
    int fCapacity;
    std::vector<std::string> fItems;
};

// Recursion gives method scopes nested several levels deep.
long Fibonacci(int n) {
    WISP_TRACE_METHOD(kComputeCategory, "n=%d", n);
    if (n < 2) return n;
    return Fibonacci(n - 1) + Fibonacci(n - 2);
}

void Worker(int id, int steps) {
    WISP_TRACE_METHOD(kWorkerCategory, "worker %d, %d steps", id, steps);
    for (int step = 1; step <= steps; step++) {
        WISP_TRACE(kWorkerCategory, kDetailEvent, "worker %d step %d", id, step);
        Pause(1 + id);
    }
    WISP_TRACE(kWorkerCategory, kInfoEvent, "worker %d done", id);
}

void RunWorkers(int count) {
    WISP_TRACE_METHOD(kWorkerCategory, "%d workers", count);
    std::vector<std::thread> threads;
    for (int id = 1; id <= count; id++) threads.emplace_back(Worker, id, 3);
    for (std::thread& thread : threads) thread.join();
}

// Object traces: the detail text is a dump of the object, one function per kit in
// ObjectTraces.cpp.
void TraceObjects() {
    WISP_TRACE_METHOD(demo::kObjectCategory, "object traces");
    demo::TraceStatusCodes();
    demo::TraceMessages();
    demo::TraceEnumerationsAndStructures();
    demo::TraceApplicationObjects();
    demo::TraceInterfaceObjects();
    demo::TraceStorageObjects();
}

}  // namespace

int main(int argc, char** argv) {
    WISP_TRACE_METHOD(kStartupCategory, "argc=%d", argc);
    WISP_TRACE(kStartupCategory, kInfoEvent, "demo %s starting as team %d", argv[0],
               static_cast<int>(getpid()));
    WISP_TRACE(kStartupCategory, kWarningEvent, "this is a warning, in event bit %u",
               static_cast<unsigned>(kWarningEvent));

    {
        Inventory inventory(2);
        for (const char* item : {"apples", "pears", "plums"}) inventory.Add(item);
    }

    long result = Fibonacci(4);
    WISP_TRACE(kComputeCategory, kInfoEvent, "Fibonacci(4) = %ld", result);

    RunWorkers(3);
    TraceObjects();

    WISP_TRACE(kStartupCategory, kInfoEvent, "demo done");
    if (CAM.data.load()->port.load() < 0) {
        fprintf(stderr, "demo: no viewer listened; run it under the viewer: wisp-view -- demo\n");
    }
    return 0;
}
