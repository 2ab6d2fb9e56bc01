// What the writers receive: each decoded trace, each loss seen, each malformed message.
#ifndef WISP_VIEW_TRACE_SINK_H
#define WISP_VIEW_TRACE_SINK_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "core/TraceDecoder.h"

namespace wisp_view {

struct MalformedMessage {
    int32_t code;
    size_t size;
    std::string reason;
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void WriteTrace(const Trace& trace) = 0;
    // "lost N traces from team T", at the point in the stream where the loss became certain.
    virtual void WriteLoss(int32_t team, uint32_t lost) = 0;
    virtual void WriteMalformed(const MalformedMessage& message) = 0;
    // The port has run empty: show what is buffered.
    virtual void Flush() = 0;
    // The viewer stops: complete the output.
    virtual void Finish() = 0;
};

// The name of an event for the text and JSON outputs: "entry", "exit", or "" for the
// application's own event bits.
const char* EventName(uint32_t event);

}  // namespace wisp_view

#endif  // WISP_VIEW_TRACE_SINK_H
