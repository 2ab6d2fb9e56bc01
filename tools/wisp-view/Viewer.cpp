// The viewer's main loop. A thread of its own reads the port (ReceiveThread); this one decodes
// and writes what it hands over, and looks at the signal flags and the command in between, at
// least every kWakeInterval.
//
// Stopping: on SIGINT or SIGTERM, or when the command ends, the viewer first gives the port
// word back (-1), then takes what is still on its way for a short moment, then deletes the
// port and prints the summary. While a command runs, Ctrl-C from a terminal has reached the
// command as well, and the viewer waits for it to end; a SIGTERM sent to the viewer alone is
// passed on to the command. A second signal stops the viewer at once.
#include "Viewer.h"

#include <OS.h>
#include <WispPorts.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <memory>
#include <vector>

#include "ChildProcess.h"
#include "ChromeTraceWriter.h"
#include "Dispatcher.h"
#include "ErrorText.h"
#include "JsonWriter.h"
#include "OutputFile.h"
#include "ReceiveThread.h"
#include "Session.h"
#include "Signals.h"
#include "TextWriter.h"

namespace wisp_view {

namespace {

// How long one wait for messages lasts before the loop looks at its flags again.
constexpr bigtime_t kWakeInterval = 50000;
// On the way out: the port counts as drained once it has stayed empty for this long...
constexpr bigtime_t kDrainQuiet = 100000;
// ...or after this long in all, when applications keep sending.
constexpr bigtime_t kDrainLimit = 2000000;

enum class StopReason { kSignal, kCommandEnded, kOutputFailed, kPortFailed };

struct Outputs {
    OutputFile main;
    OutputFile timeline;
    std::unique_ptr<TraceSink> mainWriter;
    std::unique_ptr<ChromeTraceWriter> timelineWriter;
};

// The traces each team's writers did not deliver into the port's ring, as they counted them.
bool ReadTeamDrops(port_id port, std::map<int32_t, uint64_t>* lost) {
    std::vector<wisp_team_drops> teams(64);
    int32 count = 0;
    for (;;) {
        if (wisp_get_port_team_drops(port, teams.data(), static_cast<int32>(teams.size()),
                                     &count) != B_OK) {
            return false;
        }
        if (static_cast<size_t>(count) <= teams.size()) break;
        teams.resize(static_cast<size_t>(count));
    }
    for (int32 i = 0; i < count; i++) {
        (*lost)[teams[i].team] += static_cast<uint64_t>(teams[i].dropped);
    }
    return true;
}

bool WantsColor(const ViewerOptions& options, const OutputFile& output) {
    const char* noColor = getenv("NO_COLOR");  // the common convention to turn colour off
    return !options.noColor && output.IsTerminal() && (noColor == nullptr || noColor[0] == '\0');
}

bool OpenOutputs(const ViewerOptions& options, Outputs* outputs, std::string* error) {
    if (options.outputPath.empty()) {
        outputs->main.OpenStandardOutput();
    } else if (!outputs->main.Open(options.outputPath, error)) {
        return false;
    }
    if (options.format == OutputFormat::kJson) {
        outputs->mainWriter = std::make_unique<JsonWriter>(outputs->main);
    } else {
        outputs->mainWriter =
            std::make_unique<TextWriter>(outputs->main, WantsColor(options, outputs->main));
    }
    if (!options.chromeTracePath.empty()) {
        if (!outputs->timeline.Open(options.chromeTracePath, error)) return false;
        outputs->timelineWriter = std::make_unique<ChromeTraceWriter>(outputs->timeline);
    }
    return true;
}

class Receiver {
public:
    Receiver(ReceiveThread& thread, Dispatcher& dispatcher, ChildProcess& child,
             const OutputFile& output)
        : fThread(thread), fDispatcher(dispatcher), fChild(child), fOutput(output) {}

    StopReason Listen();
    void Drain();

    int StopSignal() const { return fStopSignal; }

private:
    void Dispatch();

    ReceiveThread& fThread;
    Dispatcher& fDispatcher;
    ChildProcess& fChild;
    const OutputFile& fOutput;
    MessageBatch fBatch;
    int fStopSignal = 0;
};

void Receiver::Dispatch() {
    bigtime_t now = system_time();
    fBatch.ForEach([&](int32_t code, const char* data, size_t size, bool cut) {
        fDispatcher.Handle(code, data, size, cut, now);
    });
}

StopReason Receiver::Listen() {
    bigtime_t timeout = 0;
    for (;;) {
        if (int signal = TakeStopSignal()) {
            fStopSignal = signal;
            if (!fChild.Running() || StopSignalCount() > 1) return StopReason::kSignal;
            if (signal == SIGTERM) fChild.Signal(SIGTERM);
        }
        bool childSignal = TakeChildSignal();
        if (fChild.Running() && (childSignal || timeout > 0) && fChild.Poll()) {
            return StopReason::kCommandEnded;
        }
        if (fOutput.Error() != 0) return StopReason::kOutputFailed;

        if (fThread.Take(&fBatch, timeout)) {
            Dispatch();
            timeout = 0;
            continue;
        }
        status_t error;
        if (fThread.Failed(&error)) return StopReason::kPortFailed;
        fDispatcher.Idle(system_time());
        timeout = kWakeInterval;
    }
}

void Receiver::Drain() {
    int signalsBefore = StopSignalCount();
    bigtime_t start = system_time();
    fThread.RequestDrain(kDrainQuiet);
    while (system_time() - start < kDrainLimit && StopSignalCount() == signalsBefore &&
           !fThread.Finished()) {
        if (fThread.Take(&fBatch, kWakeInterval)) Dispatch();
    }
}

void PrintError(const std::string& text) { fprintf(stderr, "wisp-view: %s\n", text.c_str()); }

}  // namespace

int RunViewer(const ViewerOptions& options) {
    Outputs outputs;
    std::string error;
    if (!OpenOutputs(options, &outputs, &error)) {
        PrintError(error);
        return 1;
    }
    Dispatcher dispatcher;
    dispatcher.AddSink(outputs.mainWriter.get());
    if (outputs.timelineWriter) dispatcher.AddSink(outputs.timelineWriter.get());

    InstallSignalHandlers();
    ViewerSession session;
    if (session.Open(ViewerMasks(options), &error) != B_OK) {
        PrintError(error);
        return 1;
    }
    if (session.PreviousPort() >= 0) {
        PrintError("the control area named port " + std::to_string(session.PreviousPort()) +
                   " (another viewer, or one that did not end cleanly); this viewer takes over");
    }
    char ringProblem[512];
    if (wisp_get_port_ring_problem(session.Port(), ringProblem, sizeof(ringProblem)) == B_OK) {
        PrintError(ringProblem);
    }
    ReceiveThread thread(session.Port());
    thread.Start();

    ChildProcess child;
    if (!options.command.empty() && !child.Start(options.command, &error)) {
        PrintError(error);
        thread.Stop();
        session.Close();
        dispatcher.Finish(system_time());
        return child.ExitStatus();
    }

    Receiver receiver(thread, dispatcher, child, outputs.main);
    StopReason reason = receiver.Listen();
    session.Withdraw();
    if (reason == StopReason::kSignal || reason == StopReason::kCommandEnded) receiver.Drain();
    // The port's counters go with the port: read before it is closed.
    wisp_port_stats portStats = {};
    bool havePortStats = wisp_get_port_stats(session.Port(), &portStats) == B_OK;
    std::map<int32_t, uint64_t> exactLost;
    bool haveExactLost =
        havePortStats && portStats.has_ring && ReadTeamDrops(session.Port(), &exactLost);
    thread.Stop();
    session.Close();  // deleting the port ends the thread's wait
    dispatcher.Finish(system_time());
    outputs.timeline.Close();
    outputs.main.Close();

    int exitStatus = 0;
    status_t portError = B_OK;
    switch (reason) {
        case StopReason::kSignal:
            // A second signal leaves a command that still runs: say so by its number.
            exitStatus = child.Running() ? 128 + receiver.StopSignal() : 0;
            break;
        case StopReason::kCommandEnded:
            exitStatus = child.ExitStatus();
            break;
        case StopReason::kOutputFailed:
            exitStatus = 1;
            break;
        case StopReason::kPortFailed:
            thread.Failed(&portError);
            PrintError("the port failed: " + StatusText(portError));
            exitStatus = 1;
            break;
    }
    for (const auto& [output, what] :
         {std::pair{&outputs.main, "the output"}, std::pair{&outputs.timeline, "the timeline"}}) {
        if (output->Error() == 0) continue;
        PrintError(std::string("cannot write ") + what + ": " + strerror(output->Error()));
        if (exitStatus == 0) exitStatus = 1;
    }
    dispatcher.Counts().Print(stderr, dispatcher.Losses(), havePortStats ? &portStats : nullptr,
                              haveExactLost ? &exactLost : nullptr);
    return exitStatus;
}

}  // namespace wisp_view
