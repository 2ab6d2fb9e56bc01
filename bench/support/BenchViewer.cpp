// The benchmark's viewer.
#include "support/BenchViewer.h"

#include <WispPorts.h>

#include <vector>

namespace wisp_bench {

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
    constexpr int32 kCapacity = 65536;
    fPort = transport == Transport::kRing ? create_port(kCapacity, "bench viewer")
                                          : wisp_create_socket_port(kCapacity, "bench viewer");
    fDrain = std::thread([this] {
        std::vector<char> buffer(1 << 20);
        int32 code;
        while (!fStop.load(std::memory_order_relaxed)) {
            if (read_port_etc(fPort, &code, buffer.data(), buffer.size(), B_RELATIVE_TIMEOUT,
                              100000) >= 0) {
                fReceived.fetch_add(1, std::memory_order_relaxed);
            }
        }
    });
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
