// --record FILE: every frame as it came (port messages undecoded), after the recording's
// header. Each frame stands on its own (its header gives its size), so a recording whose viewer
// was killed or whose disk filled up is readable up to its last whole frame.
#ifndef WISP_VIEW_RECORD_WRITER_H
#define WISP_VIEW_RECORD_WRITER_H

#include <string>

#include "OutputFile.h"
#include "TraceSink.h"
#include "core/RecordingFormat.h"

namespace wisp_view {

// Appends the header of a recording to out.
void AppendRecordingHeader(std::string& out, const RecordingOrigin& origin);
// Appends one frame to out.
void AppendFrame(std::string& out, const Frame& frame);

class RecordWriter : public TraceSink {
public:
    RecordWriter(OutputFile& output, const RecordingOrigin& origin);

    void WriteFrame(const Frame& frame) override;
    bool WantsTraces() const override { return false; }
    void WriteTrace(const Trace&) override {}
    void WriteLoss(int32_t, uint32_t) override {}
    void WriteMalformed(const MalformedMessage&) override {}
    // The port's counters become the last frame, so that a replay's summary has them.
    void WriteSummary(const SummaryFigures& figures) override;
    void Flush() override { fOutput.Flush(); }
    void Finish() override { fOutput.Flush(); }

private:
    OutputFile& fOutput;
    bool fReplayedStats = false;  // a stats frame came through already (a replay re-recorded)
};

}  // namespace wisp_view

#endif  // WISP_VIEW_RECORD_WRITER_H
