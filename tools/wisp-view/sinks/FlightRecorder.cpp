// The flight recorder's memory. A frame's cost is its bytes; one larger than the whole size
// is not kept.
#include "sinks/FlightRecorder.h"

namespace wisp_view {

void FlightRecorder::WriteFrame(const Frame& frame) {
    if (frame.size > fMaxBytes) {
        fDropped++;
        return;
    }
    while (!fFrames.empty() && fBytes + frame.size > fMaxBytes) {
        fBytes -= fFrames.front().Bytes();
        fFrames.pop_front();
        fDropped++;
    }
    MessageBatch batch;
    batch.Add(frame);
    fBytes += batch.Bytes();
    fFrames.push_back(std::move(batch));
}

void FlightRecorder::ForEach(const std::function<void(const Frame&)>& visit) const {
    for (const MessageBatch& batch : fFrames) batch.ForEach(visit);
}

}  // namespace wisp_view
