// A busy traced application for the load test: THREADS threads send PER_THREAD simple traces
// each, as fast as they can, and time every call.
//   trace_load CATEGORY THREADS PER_THREAD
// It prints "sent=N longest_us=L slow_calls=S waits=W preemptions=P": the traces it sent in all
// (its last sequence number), the longest single trace call in microseconds, the calls that
// took longer than a millisecond, and how often the tracing threads gave up the processor
// themselves (W: they waited for something, a lock or the kernel) or were preempted (P) while
// they traced. On a machine with fewer cores than threads the longest call is mostly time
// spent preempted; W says whether a trace call ever waited.
//
// The first trace is sent before the threads start and the last one after they have ended,
// so that the viewer can account for every number between: the first is the number it counts
// from, and the last closes every gap before it. The last one is written by hand with a long
// timeout rather than by the library (which never waits): packets of one connection arrive in
// order, so once it has arrived, nothing sent before it is still on its way.
#include <Message.h>
#include <Wisp.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr WispEvent kEvent = 1;
constexpr bigtime_t kLastTraceTimeout = 30000000;
constexpr int64_t kSlowCall = 1000;  // microseconds

struct ThreadResult {
    int64_t longest = 0;
    int slowCalls = 0;
    long waits = 0;
    long preemptions = 0;
};

void Blast(WispCategory category, int count, const std::atomic<bool>& go, ThreadResult* result) {
    while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
    rusage before;
    getrusage(RUSAGE_THREAD, &before);
    for (int i = 0; i < count; i++) {
        auto start = std::chrono::steady_clock::now();
        TraceSimple(category, kEvent, __LINE__, __FILE__, "Blast", "trace %d", i);
        int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
        result->longest = std::max(result->longest, took);
        if (took > kSlowCall) result->slowCalls++;
    }
    rusage after;
    getrusage(RUSAGE_THREAD, &after);
    result->waits = after.ru_nvcsw - before.ru_nvcsw;
    result->preemptions = after.ru_nivcsw - before.ru_nivcsw;
}

// The trace the library would send as the given number, written with a timeout that lets it
// wait for room on the port.
bool SendLastTrace(WispCategory category, int32_t sequence) {
    wisp::FingerPrint record = {};
    record.category = category;
    record.event = kEvent;
    record.thread = find_thread(nullptr);
    record.team = getpid();
    record.time = real_time_clock_usecs();
    record.line = __LINE__;
    record.sequence = sequence;
    BMessage message;
    message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString(wisp::kFileField, __FILE__);
    message.AddString(wisp::kMethodField, "SendLastTrace");
    message.AddString(wisp::kDescriptionField, "last");
    message.AddString(wisp::kDetailsField, "");
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    if (message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())) != B_OK) return false;
    int32_t port = CAM.data.load()->port.load();
    return write_port_etc(port, wisp::kTraceMessageCode, bytes.data(), bytes.size(), B_TIMEOUT,
                          kLastTraceTimeout) == B_OK;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: trace_load CATEGORY THREADS PER_THREAD\n");
        return 2;
    }
    WispCategory category = atoi(argv[1]);
    int threadCount = atoi(argv[2]);
    int perThread = atoi(argv[3]);
    if (!WispIsEnabled(category, kEvent)) {
        fprintf(stderr, "trace_load: nobody listens to category %d\n", category);
        return 1;
    }
    TraceSimple(category, kEvent, __LINE__, __FILE__, "main", "first");

    std::atomic<bool> go{false};
    std::vector<ThreadResult> results(static_cast<size_t>(threadCount));
    std::vector<std::thread> threads;
    for (ThreadResult& result : results) {
        threads.emplace_back(Blast, category, perThread, std::cref(go), &result);
    }
    go.store(true, std::memory_order_release);
    for (std::thread& thread : threads) thread.join();

    int32_t sent = 1 + threadCount * perThread + 1;
    if (!SendLastTrace(category, sent)) {
        fprintf(stderr, "trace_load: the last trace could not be written\n");
        return 1;
    }
    ThreadResult total;
    for (const ThreadResult& result : results) {
        total.longest = std::max(total.longest, result.longest);
        total.slowCalls += result.slowCalls;
        total.waits += result.waits;
        total.preemptions += result.preemptions;
    }
    printf("sent=%d longest_us=%lld slow_calls=%d waits=%ld preemptions=%ld\n", sent,
           static_cast<long long>(total.longest), total.slowCalls, total.waits, total.preemptions);
    return 0;
}
