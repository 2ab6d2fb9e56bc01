// From port message to output: decodes, accounts for sequence gaps and counts, and hands each
// result to every writer.
#ifndef WISP_VIEW_DISPATCHER_H
#define WISP_VIEW_DISPATCHER_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "Summary.h"
#include "TraceSink.h"
#include "core/LossTracker.h"
#include "core/TraceDecoder.h"

namespace wisp_view {

class Dispatcher {
public:
    void AddSink(TraceSink* sink) { fSinks.push_back(sink); }

    // One message as read from the port (cut: the read may have lost its end); now is the
    // viewer's clock in microseconds.
    void Handle(int32_t code, const char* data, size_t size, bool cut, int64_t now);
    // The port has run empty: gaps old enough are declared lost, the outputs flushed.
    void Idle(int64_t now);
    // The viewer stops: every open gap is declared lost, the outputs are completed.
    void Finish(int64_t now);

    const Summary& Counts() const { return fSummary; }
    const LossTracker& Losses() const { return fLosses; }

private:
    void ReportLoss(int32_t team, uint32_t lost);

    std::vector<TraceSink*> fSinks;
    LossTracker fLosses;
    Summary fSummary;
    Trace fTrace;  // reused, so its texts keep their storage
};

}  // namespace wisp_view

#endif  // WISP_VIEW_DISPATCHER_H
