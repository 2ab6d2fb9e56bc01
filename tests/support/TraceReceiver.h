// A test that acts as the viewer: it maps the control area of its namespace, opens a port,
// writes the port id and the masks, and receives and decodes the trace messages.
#ifndef WISP_TESTS_TRACE_RECEIVER_H
#define WISP_TESTS_TRACE_RECEIVER_H

#include <Message.h>
#include <OS.h>
#include <wisp/Protocol.h>

#include <string>
#include <vector>

namespace wisp_test {

struct ReceivedTrace {
    int32 code = 0;
    std::string bytes;  // as they came from the port
    BMessage message;
    wisp::FingerPrint record = {};
    std::vector<std::string> fieldNames;  // in the order they were added
    std::string file, method, description, details;

    // The text of a string field, "" when it is missing.
    std::string Text(const char* field) const;
};

class TraceReceiver {
public:
    // Opens the port and writes its id into the area, with every mask 0.
    TraceReceiver();
    // Writes -1 to the port word and deletes the port.
    ~TraceReceiver();

    wisp::ControlBlock* Block() const { return fBlock; }
    port_id Port() const { return fPort; }
    void SetMask(int category, uint32 mask);
    void SetAllMasks(uint32 mask);

    // Waits up to timeout microseconds for the next message; false when none came.
    bool Receive(ReceivedTrace* trace, bigtime_t timeout = 2000000);
    // Receives everything that arrives until the port stays quiet for quietTime.
    std::vector<ReceivedTrace> ReceiveAll(bigtime_t quietTime = 200000);

private:
    wisp::ControlBlock* fBlock = nullptr;
    area_id fArea = -1;
    port_id fPort = -1;
};

}  // namespace wisp_test

#endif  // WISP_TESTS_TRACE_RECEIVER_H
