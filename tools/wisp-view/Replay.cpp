// Replaying a recording. The frames go through the dispatcher as they went live; where the
// port ran empty live (a pause longer than the viewer's wake interval between two frames), the
// dispatcher is told so at the next frame's time, as the live loop told it, so that losses
// become certain at the same points.
#include "Replay.h"

#include <stdio.h>

#include "Dispatcher.h"
#include "Outputs.h"
#include "PageOutput.h"
#include "Signals.h"
#include "core/RecordingReader.h"

namespace wisp_view {

namespace {
// The live viewer's wait on an empty port.
constexpr int64_t kWakeInterval = 50000;
}  // namespace

int RunReplay(const ViewerOptions& options) {
    RecordingReader reader;
    std::string error;
    if (!reader.Open(options.replayPath, &error)) {
        fprintf(stderr, "wisp-view: %s\n", error.c_str());
        return 1;
    }
    Outputs outputs;
    if (!outputs.Open(options, reader.Origin(), &error)) {
        fprintf(stderr, "wisp-view: %s\n", error.c_str());
        return 1;
    }
    Dispatcher dispatcher(options.names, options.filter);
    outputs.AddTo(dispatcher);
    // The page of a recording: its traces and timeline, no switches (there is no run to
    // change).
    std::unique_ptr<PageOutput> page;
    if (options.ui) {
        InstallSignalHandlers();
        page = StartPage(options, -1, &error);
        if (!page) {
            fprintf(stderr, "wisp-view: %s\n", error.c_str());
            return 1;
        }
        dispatcher.AddSink(page->Sink());
    }
    Frame frame;
    int64_t last = reader.Origin().startRealTime;
    bool first = true;
    while (reader.Next(&frame)) {
        if (!first && frame.time - last > kWakeInterval) dispatcher.Idle(frame.time);
        first = false;
        last = frame.time;
        dispatcher.Handle(frame);
    }
    dispatcher.Finish(last, nullptr);
    if (page) {
        fprintf(stderr, "wisp-view: %s is replayed; the page stays up until Ctrl-C\n",
                options.replayPath.c_str());
        PageOutput::ServeUntilStopped();
        page->Stop();
    }
    int status = 0;
    for (const std::string& text : outputs.Close()) {
        fprintf(stderr, "wisp-view: %s\n", text.c_str());
        status = 1;
    }
    if (reader.Cut()) {
        fprintf(stderr,
                "wisp-view: %s is cut after byte %llu: replayed its %llu whole frames, the "
                "rest is lost\n",
                options.replayPath.c_str(), static_cast<unsigned long long>(reader.Offset()),
                static_cast<unsigned long long>(reader.FramesRead()));
    }
    if (dispatcher.Decodes()) PrintSummary(stderr, dispatcher.Figures(), options.names);
    return status;
}

}  // namespace wisp_view
