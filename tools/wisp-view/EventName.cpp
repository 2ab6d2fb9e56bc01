// The events the library itself fixes, and the streams of the command's output.
#include <wisp/Protocol.h>

#include "TraceSink.h"

namespace wisp_view {

namespace {
struct EventRow {
    uint32_t event;
    const char* name;
};

constexpr EventRow kEventNames[] = {
    {wisp::kMethodEntryEvent, "entry"},
    {wisp::kMethodExitEvent, "exit"},
};
}  // namespace

const char* KnownEventName(uint32_t event) {
    for (const EventRow& row : kEventNames) {
        if (row.event == event) return row.name;
    }
    return nullptr;
}

std::string EventName(uint32_t event) {
    const char* known = KnownEventName(event);
    return known ? known : "event " + std::to_string(event);
}

const char* StreamName(FrameKind stream) {
    return stream == FrameKind::kStderr ? "stderr" : "stdout";
}

}  // namespace wisp_view
