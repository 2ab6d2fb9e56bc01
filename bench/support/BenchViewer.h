// The benchmark as its own viewer: the control area of its namespace, a port (a ring, or a
// socket alone) and a thread that drains it, as wisp-view does.
#ifndef WISP_BENCH_BENCH_VIEWER_H
#define WISP_BENCH_BENCH_VIEWER_H

#include <OS.h>
#include <pthread.h>
#include <stddef.h>
#include <wisp/Protocol.h>

#include <atomic>
#include <thread>
#include <vector>

namespace wisp_bench {

constexpr int32 kCategory = 7;
// What wisp-view asks of its port, and its reading thread's buffer
// (tools/wisp-view/Session.cpp, sources/ReceiveThread.cpp).
constexpr int32 kViewerCapacity = 65536;
constexpr size_t kViewerReadBuffer = size_t{16} << 20;

// The CPUs the program may use, in order; and one thread kept to one of them.
std::vector<int> AllowedCpus();
void PinTo(pthread_t thread, int cpu);

class BenchViewer {
public:
    enum class Transport { kRing, kSocket };

    explicit BenchViewer(Transport transport);
    ~BenchViewer();
    BenchViewer(const BenchViewer&) = delete;
    BenchViewer& operator=(const BenchViewer&) = delete;

    // Writes the port and the mask of kCategory; Off writes -1 to the port word.
    void Listen(uint32 mask);
    void Off();
    port_id Port() const { return fPort; }
    wisp::ControlBlock* Block() const { return fBlock; }
    int64 Received() const { return fReceived.load(std::memory_order_relaxed); }

private:
    wisp::ControlBlock* fBlock = nullptr;
    area_id fArea = -1;
    port_id fPort = -1;
    std::atomic<bool> fStop{false};
    std::atomic<int64> fReceived{0};
    std::thread fDrain;
};

// The area of the namespace, mapped once (the library has created it at load).
wisp::ControlBlock* ControlArea();

}  // namespace wisp_bench

#endif  // WISP_BENCH_BENCH_VIEWER_H
