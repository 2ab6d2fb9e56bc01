// The events the library itself fixes.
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

const char* EventName(uint32_t event) {
    for (const EventRow& row : kEventNames) {
        if (row.event == event) return row.name;
    }
    return "";
}

}  // namespace wisp_view
