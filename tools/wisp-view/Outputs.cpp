// Opening the outputs.
#include "Outputs.h"

#include <stdlib.h>
#include <string.h>

#include "sinks/ChromeTraceWriter.h"
#include "sinks/JsonWriter.h"
#include "sinks/TextWriter.h"

namespace wisp_view {

namespace {

// Colour also depends on the output being a terminal, so the output must be open before this is
// asked. An empty NO_COLOR counts as unset.
bool WantsColor(const ViewerOptions& options, const OutputFile& output) {
    const char* noColor = getenv("NO_COLOR");  // the common convention to turn colour off
    return !options.noColor && output.IsTerminal() && (noColor == nullptr || noColor[0] == '\0');
}

}  // namespace

bool ShowsMainOutput(const ViewerOptions& options) {
    return options.recordPath.empty() || options.format == OutputFormat::kJson ||
           !options.outputPath.empty();
}

// Each file is opened before the sink that writes to it is made. On failure the outputs opened
// earlier stay open until Close or the destructor of their OutputFile.
bool Outputs::Open(const ViewerOptions& options, const RecordingOrigin& origin,
                   std::string* error) {
    if (!options.recordPath.empty()) {
        if (!fRecording.Open(options.recordPath, error)) return false;
        fRecording.SetFlushSize(1 << 20);  // frames are small and many: write in large pieces
        fSinks.push_back(std::make_unique<RecordWriter>(fRecording, origin));
    }
    fShowsMain = ShowsMainOutput(options);
    if (fShowsMain) {
        if (options.outputPath.empty()) {
            fMain.OpenStandardOutput();
        } else if (!fMain.Open(options.outputPath, error)) {
            return false;
        }
        if (options.format == OutputFormat::kJson) {
            fSinks.push_back(std::make_unique<JsonWriter>(fMain, options.names));
        } else {
            // Only the text writer is told about colour; fMain is open by now, so the terminal
            // check sees the real descriptor.
            fSinks.push_back(
                std::make_unique<TextWriter>(fMain, WantsColor(options, fMain), options.names));
        }
    }
    if (!options.chromeTracePath.empty()) {
        if (!fTimeline.Open(options.chromeTracePath, error)) return false;
        fSinks.push_back(std::make_unique<ChromeTraceWriter>(fTimeline, options.names));
    }
    return true;
}

// The dispatcher gets plain pointers while fSinks keeps ownership, so this object must outlive the
// dispatcher's use of them. Call it after Open, as fSinks is empty before.
void Outputs::AddTo(Dispatcher& dispatcher) {
    for (const auto& sink : fSinks) dispatcher.AddSink(sink.get());
}

std::vector<std::string> Outputs::Close() {
    std::vector<std::string> errors;
    for (const auto& [output, what] :
         {std::pair{&fMain, "the output"}, std::pair{&fTimeline, "the timeline"},
          std::pair{&fRecording, "the recording"}}) {
        // Close flushes what is still buffered, so the error is read only afterwards and includes
        // a failure of that last write. An output that was never opened has no error and adds no
        // text.
        output->Close();
        if (output->Error() != 0) {
            errors.push_back(std::string("cannot write ") + what + ": " +
                             strerror(output->Error()));
        }
    }
    return errors;
}

}  // namespace wisp_view
