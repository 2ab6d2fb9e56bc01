// The outputs the options ask for, opened and plugged into a dispatcher: the main output (text
// or JSON, standard output or -o FILE), the timeline (--chrome-trace) and the recording
// (--record). The live viewer, a replay and the flight recorder's dump all use these.
#ifndef WISP_VIEW_OUTPUTS_H
#define WISP_VIEW_OUTPUTS_H

#include <memory>
#include <string>
#include <vector>

#include "Dispatcher.h"
#include "Options.h"
#include "OutputFile.h"
#include "TraceSink.h"
#include "sinks/RecordWriter.h"

namespace wisp_view {

class Outputs {
public:
    // Opens what the options name; false with an error text. A recording gets origin in its
    // header.
    bool Open(const ViewerOptions& options, const RecordingOrigin& origin, std::string* error);

    void AddTo(Dispatcher& dispatcher);
    // The main output, whose write errors stop the viewer.
    const OutputFile& Main() const { return fMain; }
    bool ShowsTraces() const { return fShowsMain; }

    // Closes the files; then the write errors, one text each ("cannot write the output: ...").
    std::vector<std::string> Close();

private:
    OutputFile fMain;
    OutputFile fTimeline;
    OutputFile fRecording;
    bool fShowsMain = false;
    std::vector<std::unique_ptr<TraceSink>> fSinks;
};

// Whether the viewer shows traces on its main output: always, but for a recording, which is
// shown only when --json or -o asks for it as well.
bool ShowsMainOutput(const ViewerOptions& options);

}  // namespace wisp_view

#endif  // WISP_VIEW_OUTPUTS_H
