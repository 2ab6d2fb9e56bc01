// Opening and closing the viewer's session.
#include "Session.h"

#include <WispNamespace.h>
#include <WispPorts.h>
#include <wisp/Protocol.h>

#include "ErrorText.h"

namespace wisp_view {

namespace {
// Messages the port holds before senders lose traces. The platform sizes the socket behind
// the port from this, so a burst of several applications fits while the viewer catches up.
constexpr int32 kPortCapacity = 65536;
constexpr const char* kPortName = "wisp-view";

// What stands in the way of a refused name, as a sentence to add to the error; "" if nothing.
std::string Refusal() {
    char text[1024];
    if (wisp_describe_refusal(wisp::kAreaName, text, sizeof(text)) != B_OK) return "";
    return std::string("; ") + text;
}
}  // namespace

ViewerSession::~ViewerSession() { Close(); }

status_t ViewerSession::Open(const MaskTable& masks, size_t ringBytes, std::string* error) {
    status_t status = fArea.MapOrCreate();
    if (status != B_OK) {
        *error = "cannot map the control area: " + StatusText(status) + Refusal();
        return status;
    }
    fPort = wisp_create_port_sized(kPortCapacity, kPortName, ringBytes);
    if (fPort < 0) {
        status = fPort;
        *error = "cannot open a port: " + StatusText(status) + Refusal();
        return status;
    }
    wisp::ControlBlock* block = fArea.Block();
    for (size_t c = 0; c < masks.size(); c++) {
        block->masks[c].store(masks[c], std::memory_order_relaxed);
    }
    // Release: an application that reads the new port also reads the new masks.
    fPreviousPort = block->port.exchange(fPort, std::memory_order_acq_rel);
    return B_OK;
}

int32 ViewerSession::PortWord() const {
    return fArea.Block() != nullptr ? fArea.Block()->port.load(std::memory_order_acquire)
                                    : wisp::kNoPort;
}

void ViewerSession::Withdraw() {
    if (fPort < 0 || fArea.Block() == nullptr) return;
    int32 expected = fPort;
    fArea.Block()->port.compare_exchange_strong(expected, wisp::kNoPort, std::memory_order_acq_rel);
}

void ViewerSession::Close() {
    Withdraw();
    if (fPort >= 0) delete_port(fPort);
    fPort = -1;
}

}  // namespace wisp_view
