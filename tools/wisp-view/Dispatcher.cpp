// Routing of frames, decoded traces, losses and malformed messages to the sinks.
#include "Dispatcher.h"

#include <string.h>

#include "PortStatsFrame.h"

namespace wisp_view {

namespace {
// A gap is declared lost on an empty port only once it is this old: a trace drawn before the
// gap's neighbours may still be on its way from a thread that was preempted.
constexpr int64_t kSettleAge = 200000;
}  // namespace

// The sink is not owned and must stay alive as long as the dispatcher uses it. One sink that wants
// traces turns decoding on for all. Port messages handled before that go out only as raw frames,
// so sinks are added first.
void Dispatcher::AddSink(TraceSink* sink) {
    fSinks.push_back(sink);
    if (sink->WantsTraces()) fDecode = true;
}

void Dispatcher::Handle(const Frame& frame) {
    fFrames++;
    fFrameBytes += frame.size;
    // Raw frames go out before any decoding or filtering, so a sink that takes them also gets cut,
    // malformed and filtered messages.
    for (TraceSink* sink : fSinks) sink->WriteFrame(frame);
    switch (frame.kind) {
        case FrameKind::kPortMessage:
            if (fDecode) HandleMessage(frame);
            break;
        case FrameKind::kStdout:
        case FrameKind::kStderr: {
            if (!fDecode) break;
            OutputLine line{frame.kind, frame.code, frame.time,
                            std::string(frame.data, frame.size)};
            if (!fFilter.PassesOutput(line.team, line.text)) break;
            for (TraceSink* sink : fSinks) sink->WriteOutput(line);
            break;
        }
        case FrameKind::kPortStats:
            fHasRecordedPort = ReadPortStatsFrame(frame, &fRecordedPort);
            break;
    }
}

void Dispatcher::HandleMessage(const Frame& frame) {
    DecodeResult result;
    if (!frame.cut) result = DecodeTrace(frame.code, frame.data, frame.size, &fTrace);
    if (frame.cut || !result.Ok()) {
        // The team is passed on only when the record itself could be read; otherwise the message
        // is counted without one.
        fSummary.CountMalformed(result.hasRecord ? &fTrace.record.team : nullptr);
        MalformedMessage message{
            frame.code, frame.size,
            frame.cut ? "larger than the viewer reads" : DescribeDecodeError(result)};
        for (TraceSink* sink : fSinks) sink->WriteMalformed(message);
        return;
    }
    const wisp::FingerPrint& record = fTrace.record;
    // Sequence numbers are tracked before the filter is asked; otherwise each filtered trace would
    // look like a lost one. The count by category also comes before the filter.
    uint32_t lost = fLosses.Receive(record.team, record.sequence, frame.time);
    for (const LossReport& report : fLosses.TakeEvictionLosses()) {
        ReportLoss(report.team, report.lost);
    }
    if (lost > 0) ReportLoss(record.team, lost);
    fSummary.CountTrace(record.category);
    if (!fFilter.Passes(fTrace)) return;
    for (TraceSink* sink : fSinks) sink->WriteTrace(fTrace);
}

void Dispatcher::ReportLoss(int32_t team, uint32_t lost) {
    if (!fFilter.PassesTeam(team)) return;
    for (TraceSink* sink : fSinks) sink->WriteLoss(team, lost);
}

void Dispatcher::Idle(int64_t now) {
    for (const LossReport& report : fLosses.Settle(now, kSettleAge)) {
        ReportLoss(report.team, report.lost);
    }
    for (TraceSink* sink : fSinks) sink->Flush();
}

void Dispatcher::Finish(int64_t now, const PortFigures* port) {
    // An age of 0 settles every gap, however young. This must come before the figures are taken,
    // as they are computed from fLosses.
    for (const LossReport& report : fLosses.Settle(now, 0)) ReportLoss(report.team, report.lost);
    fFigures = fSummary.Figures(fLosses, fHasRecordedPort ? &fRecordedPort : port);
    for (TraceSink* sink : fSinks) sink->WriteSummary(fFigures);
    // This is a loop of its own so that every sink has its summary before the first one completes
    // its output.
    for (TraceSink* sink : fSinks) sink->Finish();
}

}  // namespace wisp_view
