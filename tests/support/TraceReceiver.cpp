// The viewer side of the trace tests.
#include "support/TraceReceiver.h"

#include <gtest/gtest.h>

#include <string.h>

namespace wisp_test {

// Plays the listening end of the trace protocol. The constructor maps the shared control block,
// clears the masks and publishes a port; a test then opens the categories it wants, makes its
// traces and collects them as decoded messages. The destructor takes the port id back before the
// port goes away. Failures are reported to gtest, not thrown.
std::string ReceivedTrace::Text(const char* field) const {
    const char* text = nullptr;
    return message.FindString(field, &text) == B_OK ? std::string(text) : std::string();
}

TraceReceiver::TraceReceiver() {
    void* address = nullptr;
    area_id found = find_area(wisp::kAreaName);
    if (found >= 0) {
        // An existing area keeps its contents, as only a newly created one is initialised.
        fArea = clone_area(wisp::kAreaName, &address, B_ANY_ADDRESS, B_READ_AREA | B_WRITE_AREA,
                           found);
    } else {
        fArea = create_area(wisp::kAreaName, &address, B_ANY_ADDRESS, wisp::kAreaSize, B_NO_LOCK,
                            B_READ_AREA | B_WRITE_AREA);
        if (fArea >= 0) wisp::InitializeControlBlock(static_cast<wisp::ControlBlock*>(address));
    }
    // Both branches leave an error code in fArea. Returning here keeps fBlock null and fPort at
    // -1, which the destructor tests for.
    if (fArea < 0) {
        ADD_FAILURE() << "the control area cannot be mapped: " << fArea;
        return;
    }
    fBlock = static_cast<wisp::ControlBlock*>(address);
    // A new viewer starts with every category off: no test sees the masks of an earlier one.
    SetAllMasks(0);
    // The queue holds 1000 messages, so a test can send a whole batch before it reads any.
    fPort = create_port(1000, "wisp test viewer");
    if (fPort < 0) {
        ADD_FAILURE() << "no port: " << fPort;
        return;
    }
    // Published last, when the masks are already 0.
    fBlock->port.store(fPort);
}

TraceReceiver::~TraceReceiver() {
    if (fBlock) fBlock->port.store(wisp::kNoPort);
    if (fPort >= 0) delete_port(fPort);
    if (fArea >= 0) delete_area(fArea);
}

void TraceReceiver::SetMask(int category, uint32 mask) { fBlock->masks[category].store(mask); }

void TraceReceiver::SetAllMasks(uint32 mask) {
    for (int c = 0; c < wisp::kCategoryCount; c++) SetMask(c, mask);
}

bool TraceReceiver::Receive(ReceivedTrace* trace, bigtime_t timeout) {
    // Waits for a message without taking it, to learn how large the buffer must be.
    ssize_t size = port_buffer_size_etc(fPort, B_RELATIVE_TIMEOUT, timeout);
    if (size < 0) return false;
    // The spare byte keeps the buffer from being empty and lets a longer message than announced
    // show up as a size mismatch.
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    ssize_t read = read_port_etc(fPort, &trace->code, buffer.data(), buffer.size(),
                                 B_RELATIVE_TIMEOUT, timeout);
    if (read < 0) return false;
    EXPECT_EQ(read, size);
    trace->bytes.assign(buffer.data(), static_cast<size_t>(read));
    if (trace->message.Unflatten(buffer.data(), read) != B_OK) {
        ADD_FAILURE() << "a message that does not unflatten";
        // Still true, because a message was taken from the port: ReceiveAll keeps it and goes on.
        return true;
    }
    trace->fieldNames.clear();
    char* name = nullptr;
    type_code type = 0;
    for (int32 i = 0; trace->message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        trace->fieldNames.push_back(name);
    }
    const void* data = nullptr;
    ssize_t bytes = 0;
    // A record of another size is not copied, so trace->record keeps what it held.
    if (trace->message.FindData(wisp::kRecordField, B_RAW_TYPE, &data, &bytes) == B_OK &&
        bytes == static_cast<ssize_t>(sizeof(wisp::FingerPrint))) {
        memcpy(&trace->record, data, sizeof(trace->record));
    }
    trace->file = trace->Text(wisp::kFileField);
    trace->method = trace->Text(wisp::kMethodField);
    trace->description = trace->Text(wisp::kDescriptionField);
    trace->details = trace->Text(wisp::kDetailsField);
    return true;
}

std::vector<ReceivedTrace> TraceReceiver::ReceiveAll(bigtime_t quietTime) {
    std::vector<ReceivedTrace> traces;
    for (;;) {
        ReceivedTrace trace;
        // The quiet time starts afresh with each message.
        if (!Receive(&trace, quietTime)) break;
        traces.push_back(std::move(trace));
    }
    return traces;
}

}  // namespace wisp_test
