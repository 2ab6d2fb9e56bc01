// What the outputs receive. Every output (text, JSON, timeline, recording, the page) is one
// TraceSink that the dispatcher feeds; a new output is one more sink.
#ifndef WISP_VIEW_TRACE_SINK_H
#define WISP_VIEW_TRACE_SINK_H

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "core/Frame.h"
#include "core/TraceDecoder.h"

namespace wisp_view {

struct SummaryFigures;

struct MalformedMessage {
    int32_t code;
    size_t size;
    std::string reason;
};

// A line that the command under the viewer wrote to its standard output or error.
struct OutputLine {
    FrameKind stream;  // FrameKind::kStdout or kStderr
    int32_t team;      // the command's process id
    int64_t time;      // when the viewer read it: wall clock, microseconds
    std::string text;  // without its line end
};

class TraceSink {
public:
    virtual ~TraceSink() = default;

    // Every frame as it came, before it is decoded (a recording wants these).
    virtual void WriteFrame(const Frame&) {}
    // False for a sink that takes frames alone: when no sink wants traces, nothing is decoded.
    virtual bool WantsTraces() const { return true; }

    virtual void WriteTrace(const Trace& trace) = 0;
    // "lost N traces from team T", at the point in the stream where the loss became certain.
    virtual void WriteLoss(int32_t team, uint32_t lost) = 0;
    virtual void WriteMalformed(const MalformedMessage& message) = 0;
    virtual void WriteOutput(const OutputLine&) {}
    // The figures of the run, just before Finish.
    virtual void WriteSummary(const SummaryFigures&) {}
    // The port has run empty: show what is buffered.
    virtual void Flush() = 0;
    // The viewer stops: complete the output.
    virtual void Finish() = 0;
};

// The name of an event for the text and JSON outputs: "entry", "exit", or "event N" for the
// application's own event bits.
std::string EventName(uint32_t event);
// The name of an event the library fixes ("entry", "exit"), null for the others: the writers'
// path for nearly every trace, with no string built.
const char* KnownEventName(uint32_t event);

// The name of a command output stream: "stdout" or "stderr".
const char* StreamName(FrameKind stream);

}  // namespace wisp_view

#endif  // WISP_VIEW_TRACE_SINK_H
