// JSON Lines: one object per line, for other tools. "kind" tells the three lines apart:
//   {"kind":"trace","sequence":1,"time":1700000000123456,"team":...,"thread":...,
//    "category":3,"event":64,"event_name":"entry","file":"demo.cpp","line":42,
//    "method":"...","description":"...","details":"..."}
//   {"kind":"loss","team":4242,"lost":3}
//   {"kind":"malformed","code":1868720756,"size":57,"reason":"..."}
#ifndef WISP_VIEW_JSON_WRITER_H
#define WISP_VIEW_JSON_WRITER_H

#include "OutputFile.h"
#include "TraceSink.h"

namespace wisp_view {

class JsonWriter : public TraceSink {
public:
    explicit JsonWriter(OutputFile& output) : fOutput(output) {}

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage& message) override;
    void Flush() override { fOutput.Flush(); }
    void Finish() override { fOutput.Flush(); }

private:
    OutputFile& fOutput;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_JSON_WRITER_H
