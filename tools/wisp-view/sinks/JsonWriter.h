// JSON Lines: one object per line, for other tools. "kind" tells the three lines apart:
//   {"kind":"trace","sequence":1,"time":1700000000123456,"team":...,"thread":...,
//    "category":3,"category_name":"network","event":64,"event_name":"entry",
//    "file":"demo.cpp","line":42,"method":"...","description":"...","details":"..."}
//   (an exit adds "elapsed_us":543 after "description")
//   {"kind":"loss","team":4242,"lost":3}
//   {"kind":"malformed","code":1868720756,"size":57,"reason":"..."}
//   {"kind":"output","stream":"stdout","time":1700000000123999,"team":4242,"text":"..."}
//   {"kind":"summary",...} last (see Summary.h)
#ifndef WISP_VIEW_JSON_WRITER_H
#define WISP_VIEW_JSON_WRITER_H

#include "OutputFile.h"
#include "TraceSink.h"
#include "core/CategoryNames.h"

namespace wisp_view {

class JsonWriter : public TraceSink {
public:
    JsonWriter(OutputFile& output, const CategoryNames& names) : fOutput(output), fNames(names) {}

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage& message) override;
    void WriteOutput(const OutputLine& line) override;
    void WriteSummary(const SummaryFigures& figures) override;
    void Flush() override { fOutput.Flush(); }
    void Finish() override { fOutput.Flush(); }

private:
    OutputFile& fOutput;
    const CategoryNames& fNames;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_JSON_WRITER_H
