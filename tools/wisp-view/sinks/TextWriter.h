// The readable output: one block per trace.
//
//   #12  14:03:22.123456  team 4242  thread 4243  category 3  entry  demo.cpp:42
//     void Demo::Run(int)
//     rounds=3
//       detail text, each line indented
//   #13  14:03:22.123999  team 4242  thread 4243  category 3 (network)  exit  demo.cpp:42
//     void Demo::Run(int)
//     .000543 (543 µs)
//   stdout  14:03:22.124001  team 4242  | a line the command wrote
#ifndef WISP_VIEW_TEXT_WRITER_H
#define WISP_VIEW_TEXT_WRITER_H

#include "LocalTime.h"
#include "OutputFile.h"
#include "TraceSink.h"
#include "core/CategoryNames.h"

namespace wisp_view {

class TextWriter : public TraceSink {
public:
    TextWriter(OutputFile& output, bool color, const CategoryNames& names)
        : fOutput(output), fColor(color), fNames(names) {}

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage& message) override;
    void WriteOutput(const OutputLine& line) override;
    void Flush() override { fOutput.Flush(); }
    void Finish() override { fOutput.Flush(); }

private:
    // Appends text in a colour (an ANSI sequence) when colour is on.
    void AppendColored(std::string& out, const char* color, const std::string& text);

    OutputFile& fOutput;
    bool fColor;
    const CategoryNames& fNames;
    LocalTimeFormatter fTime;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_TEXT_WRITER_H
