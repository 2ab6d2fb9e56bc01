// The benchmark's viewer.
#include "support/BenchViewer.h"

#include <WispPorts.h>
#include <pthread.h>
#include <sched.h>

#include <memory>

namespace wisp_bench {

namespace {

// With two CPUs or more to run on, the tracing thread keeps to the first and the viewer's
// reader to the last. Left to the scheduler, the two sometimes share a CPU, and then a trace's
// cells never travel between cores: the same benchmark then reads anywhere from 190 to 550 ns.
// A viewer is another program, on another core.
void PinTracerAndReader(std::thread* reader) {
    std::vector<int> cpus = AllowedCpus();
    if (cpus.size() < 2) return;
    PinTo(pthread_self(), cpus.front());
    PinTo(reader->native_handle(), cpus.back());
}

}  // namespace

std::vector<int> AllowedCpus() {
    cpu_set_t allowed;
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++) {
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
    return cpus;
}

void PinTo(pthread_t thread, int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pthread_setaffinity_np(thread, sizeof(one), &one);
}

wisp::ControlBlock* ControlArea() {
    static wisp::ControlBlock* block = [] {
        void* address = nullptr;
        area_id found = find_area(wisp::kAreaName);
        area_id clone =
            clone_area(wisp::kAreaName, &address, B_ANY_ADDRESS, B_READ_AREA | B_WRITE_AREA, found);
        return clone >= 0 ? static_cast<wisp::ControlBlock*>(address) : nullptr;
    }();
    return block;
}

BenchViewer::BenchViewer(Transport transport) : fBlock(ControlArea()) {
    // The viewer's own capacity, so that the ring is the size wisp-view gets.
    fPort = transport == Transport::kRing
                ? create_port(kViewerCapacity, "bench viewer")
                : wisp_create_socket_port(kViewerCapacity, "bench viewer");
    // Read as wisp-view's receiving thread reads: every message the port holds in one call,
    // into a buffer of the viewer's size (only the pages the messages fill are touched). A
    // ring read that found few messages naps before the next, so the writer fills cells the
    // reader has not just taken back, as under the real viewer; one that follows the writer
    // message by message would take each message's lines from it as soon as they are written.
    fDrain = std::thread([this] {
        std::unique_ptr<char[]> buffer(new char[kViewerReadBuffer]);
        while (!fStop.load(std::memory_order_relaxed)) {
            int32 count = 0;
            if (wisp_read_port_messages(fPort, buffer.get(), kViewerReadBuffer, &count,
                                        B_RELATIVE_TIMEOUT, 100000) >= 0) {
                fReceived.fetch_add(count, std::memory_order_relaxed);
            }
        }
    });
    PinTracerAndReader(&fDrain);
}

BenchViewer::~BenchViewer() {
    Off();
    fStop.store(true);
    fDrain.join();
    delete_port(fPort);
}

void BenchViewer::Listen(uint32 mask) {
    fBlock->masks[kCategory].store(mask);
    fBlock->port.store(fPort);
}

void BenchViewer::Off() {
    if (fBlock->port.load() == fPort) fBlock->port.store(wisp::kNoPort);
}

}  // namespace wisp_bench
