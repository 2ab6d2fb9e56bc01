// Routing of decoded traces, losses and malformed messages to the writers.
#include "Dispatcher.h"

namespace wisp_view {

namespace {
// A gap is declared lost on an empty port only once it is this old: a trace drawn before the
// gap's neighbours may still be on its way from a thread that was preempted.
constexpr int64_t kSettleAge = 200000;
}  // namespace

void Dispatcher::Handle(int32_t code, const char* data, size_t size, bool cut, int64_t now) {
    DecodeResult result;
    if (!cut) result = DecodeTrace(code, data, size, &fTrace);
    if (cut || !result.Ok()) {
        fSummary.CountMalformed();
        MalformedMessage message{
            code, size, cut ? "larger than the viewer reads" : DescribeDecodeError(result)};
        for (TraceSink* sink : fSinks) sink->WriteMalformed(message);
        return;
    }
    const wisp::FingerPrint& record = fTrace.record;
    uint32_t lost = fLosses.Receive(record.team, record.sequence, now);
    if (lost > 0) ReportLoss(record.team, lost);
    fSummary.CountTrace(record.category);
    for (TraceSink* sink : fSinks) sink->WriteTrace(fTrace);
}

void Dispatcher::ReportLoss(int32_t team, uint32_t lost) {
    for (TraceSink* sink : fSinks) sink->WriteLoss(team, lost);
}

void Dispatcher::Idle(int64_t now) {
    for (const LossReport& report : fLosses.Settle(now, kSettleAge)) {
        ReportLoss(report.team, report.lost);
    }
    for (TraceSink* sink : fSinks) sink->Flush();
}

void Dispatcher::Finish(int64_t now) {
    for (const LossReport& report : fLosses.Settle(now, 0)) ReportLoss(report.team, report.lost);
    for (TraceSink* sink : fSinks) sink->Finish();
}

}  // namespace wisp_view
