// The port's size query tells how large the next message is, so that a big object dump is
// read whole rather than cut at a fixed buffer size.
#include "PortReader.h"

namespace wisp_view {

namespace {
constexpr size_t kInitialBufferSize = 64 * 1024;
}  // namespace

PortReader::PortReader(port_id port) : fPort(port), fBuffer(kInitialBufferSize) {}

status_t PortReader::Read(bigtime_t timeout) {
    // B_CAN_INTERRUPT: a signal ends the wait, so that Ctrl-C and the command's end are seen
    // at once rather than at the end of the wait.
    ssize_t size = port_buffer_size_etc(fPort, B_RELATIVE_TIMEOUT | B_CAN_INTERRUPT, timeout);
    if (size < 0) return static_cast<status_t>(size);
    if (static_cast<size_t>(size) > fBuffer.size()) fBuffer.resize(static_cast<size_t>(size));
    ssize_t read = read_port_etc(fPort, &fCode, fBuffer.data(), fBuffer.size(),
                                 B_RELATIVE_TIMEOUT, 0);
    if (read < 0) return static_cast<status_t>(read);
    fSize = static_cast<size_t>(read);
    return B_OK;
}

bool IsQuiet(status_t status) {
    return status == B_TIMED_OUT || status == B_WOULD_BLOCK || status == B_INTERRUPTED;
}

}  // namespace wisp_view
