// From frame to outputs: decodes port messages, accounts for sequence gaps and counts, and
// hands each result to every sink. Live and replayed frames take the same road, so a replay
// shows what the live viewer showed.
#ifndef WISP_VIEW_DISPATCHER_H
#define WISP_VIEW_DISPATCHER_H

#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "Summary.h"
#include "TraceSink.h"
#include "core/CategoryNames.h"
#include "core/Frame.h"
#include "core/LossTracker.h"
#include "core/TraceDecoder.h"
#include "core/TraceFilter.h"

namespace wisp_view {

class Dispatcher {
public:
    explicit Dispatcher(const CategoryNames& names, TraceFilter filter = TraceFilter())
        : fNames(names), fFilter(std::move(filter)) {}

    void AddSink(TraceSink* sink);

    void Handle(const Frame& frame);
    // The port has run empty at now (wall clock, microseconds): gaps old enough are declared
    // lost, the outputs flushed.
    void Idle(int64_t now);
    // The viewer stops: every open gap is declared lost, the summary goes to the sinks, the
    // outputs are completed. port: the port's counters, when they could be read; a replay
    // uses those of its recording instead.
    void Finish(int64_t now, const PortFigures* port);

    // Valid after Finish.
    const SummaryFigures& Figures() const { return fFigures; }
    // Every frame handled, decoded or not, and their bytes.
    uint64_t Frames() const { return fFrames; }
    uint64_t FrameBytes() const { return fFrameBytes; }
    bool Decodes() const { return fDecode; }

private:
    void HandleMessage(const Frame& frame);
    void ReportLoss(int32_t team, uint32_t lost);

    const CategoryNames& fNames;
    TraceFilter fFilter;
    std::vector<TraceSink*> fSinks;
    bool fDecode = false;  // some sink wants traces
    LossTracker fLosses;
    Summary fSummary;
    SummaryFigures fFigures;
    bool fHasRecordedPort = false;
    PortFigures fRecordedPort;
    uint64_t fFrames = 0;
    uint64_t fFrameBytes = 0;
    Trace fTrace;  // reused, so its texts keep their storage
};

}  // namespace wisp_view

#endif  // WISP_VIEW_DISPATCHER_H
