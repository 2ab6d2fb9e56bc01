// Reading the viewer's port one message at a time into a buffer that is reused.
#ifndef WISP_VIEW_PORT_READER_H
#define WISP_VIEW_PORT_READER_H

#include <OS.h>

#include <vector>

namespace wisp_view {

class PortReader {
public:
    explicit PortReader(port_id port);

    // Waits up to timeout microseconds (0: not at all) for the next message. B_OK: the message
    // is in Code(), Data() and Size(). B_TIMED_OUT or B_WOULD_BLOCK: none came; B_INTERRUPTED:
    // a signal came first. Any other result: the port is broken.
    status_t Read(bigtime_t timeout);

    int32 Code() const { return fCode; }
    const char* Data() const { return fBuffer.data(); }
    size_t Size() const { return fSize; }

private:
    port_id fPort;
    std::vector<char> fBuffer;
    int32 fCode = 0;
    size_t fSize = 0;
};

// True for the results of Read that only mean that no message is there yet.
bool IsQuiet(status_t status);

}  // namespace wisp_view

#endif  // WISP_VIEW_PORT_READER_H
