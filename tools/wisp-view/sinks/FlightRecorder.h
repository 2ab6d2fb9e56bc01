// --last SIZE: the newest frames, up to SIZE bytes, kept in memory; shown only when asked
// (SIGUSR1, the end of the viewer, a command that failed), by replaying them into the outputs.
#ifndef WISP_VIEW_FLIGHT_RECORDER_H
#define WISP_VIEW_FLIGHT_RECORDER_H

#include <stdint.h>

#include <deque>
#include <functional>

#include "MessageBatch.h"
#include "TraceSink.h"

namespace wisp_view {

class FlightRecorder : public TraceSink {
public:
    explicit FlightRecorder(uint64_t maxBytes) : fMaxBytes(maxBytes) {}

    void WriteFrame(const Frame& frame) override;
    bool WantsTraces() const override { return false; }
    void WriteTrace(const Trace&) override {}
    void WriteLoss(int32_t, uint32_t) override {}
    void WriteMalformed(const MalformedMessage&) override {}
    void Flush() override {}
    void Finish() override {}

    // Calls visit(frame) for each frame kept, oldest first.
    void ForEach(const std::function<void(const Frame&)>& visit) const;
    uint64_t Bytes() const { return fBytes; }
    uint64_t Dropped() const { return fDropped; }  // older frames let go to make room

private:
    // Each frame is a batch of one: dropping the oldest frees exactly its memory.
    std::deque<MessageBatch> fFrames;
    uint64_t fMaxBytes;
    uint64_t fBytes = 0;
    uint64_t fDropped = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_FLIGHT_RECORDER_H
