// The viewer's main loop. A thread of its own reads the port (ReceiveThread), another the
// command's output (CommandOutput); both put frames into one queue, and this thread decodes and
// writes them, and looks at the signal flags, the command and the port word in between, at
// least every kWakeInterval.
//
// Stopping: on SIGINT or SIGTERM, or when the command ends, the viewer first gives the port
// word back (-1), then reads and writes out what the port still holds, then deletes the
// port and prints the summary. While a command runs, Ctrl-C from a terminal has reached the
// command as well, and the viewer waits for it to end; a SIGTERM sent to the viewer alone is
// passed on to the command. A second signal stops the viewer at once.
#include "Viewer.h"

#include <OS.h>
#include <WispNamespace.h>
#include <WispPorts.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ChildProcess.h"
#include "Dispatcher.h"
#include "ErrorText.h"
#include "Outputs.h"
#include "PageOutput.h"
#include "Replay.h"
#include "Session.h"
#include "Signals.h"
#include "sinks/FlightRecorder.h"
#include "sources/CommandOutput.h"
#include "sources/ReceiveThread.h"

namespace wisp_view {

namespace {

// How long one wait for messages lasts before the loop looks at its flags again.
constexpr bigtime_t kWakeInterval = 50000;
// On the way out: the port counts as drained once it has stayed empty for this long...
constexpr bigtime_t kDrainQuiet = 100000;
// ...and the command's output once its pipes have been quiet this long.
constexpr bigtime_t kDrainLimit = 2000000;
// The port word is given back before the drain, so what the port still holds is finite (at
// most a full ring, which a slow machine may need many seconds to read): the drain goes on
// while messages keep coming, and only a writer that never stops meets this bound.
constexpr bigtime_t kDrainHardLimit = 60000000;

enum class StopReason { kSignal, kCommandEnded, kOutputFailed, kPortFailed, kTakenOver };

void PrintError(const std::string& text) { fprintf(stderr, "wisp-view: %s\n", text.c_str()); }

// The port's counters and what each team's writers counted as not delivered into its ring;
// false when the port's counters cannot be read.
bool ReadPortFigures(port_id port, PortFigures* figures) {
    if (wisp_get_port_stats(port, &figures->stats) != B_OK) return false;
    if (!figures->stats.has_ring) return true;
    std::vector<wisp_team_drops> teams(64);
    int32 count = 0;
    for (;;) {
        if (wisp_get_port_team_drops(port, teams.data(), static_cast<int32>(teams.size()),
                                     &count) != B_OK) {
            return true;
        }
        if (static_cast<size_t>(count) <= teams.size()) break;
        teams.resize(static_cast<size_t>(count));
    }
    for (int32 i = 0; i < count; i++) {
        figures->teamDrops[teams[i].team] += static_cast<uint64_t>(teams[i].dropped);
    }
    figures->hasTeamDrops = true;
    return true;
}

std::string NamespaceName() {
    std::string name = wisp_namespace();
    return name.empty() ? "default" : name;
}

// "every category", "categories 3, 5", "42 categories".
std::string CategoriesShown(const MaskTable& masks) {
    std::vector<size_t> on;
    for (size_t c = 0; c < masks.size(); c++) {
        if (masks[c] != 0) on.push_back(c);
    }
    if (on.size() == masks.size()) return "every category";
    if (on.empty()) return "no category (every mask is 0)";
    if (on.size() > 5) return std::to_string(on.size()) + " categories";
    std::string text = on.size() == 1 ? "category " : "categories ";
    for (size_t i = 0; i < on.size(); i++) text += (i ? ", " : "") + std::to_string(on[i]);
    return text;
}

// The line on start: where the viewer listens, what it shows where, and how it stops.
std::string StartLine(const ViewerOptions& options, port_id port, const MaskTable& masks) {
    std::string what;
    std::string where = options.outputPath.empty() ? "standard output" : options.outputPath;
    if (options.lastBytes > 0) {
        what = "keeps the newest " + std::to_string(options.lastBytes) +
               " bytes of traces (SIGUSR1 writes them out";
        what +=
            options.recordPath.empty() ? " to " + where + ")" : " to " + options.recordPath + ")";
    } else {
        if (!options.recordPath.empty()) what = "records to " + options.recordPath;
        if (ShowsMainOutput(options)) {
            if (!what.empty()) what += " and ";
            what += std::string("shows ") +
                    (options.format == OutputFormat::kJson ? "JSON Lines" : "text") + " on " +
                    where;
        }
    }
    if (!options.chromeTracePath.empty()) what += ", a timeline in " + options.chromeTracePath;
    std::string stop =
        options.command.empty() ? "Ctrl-C stops" : "ends with the command (Ctrl-C stops both)";
    return "namespace " + NamespaceName() + ", port " + std::to_string(port) + ": " +
           CategoriesShown(masks) + "; " + what + "; " + stop;
}

class Receiver {
public:
    Receiver(ReceiveThread& thread, Dispatcher& dispatcher, ChildProcess& child,
             CommandOutput& output, ViewerSession& session, const OutputFile* mainOutput,
             bool hasCommand)
        : fThread(thread),
          fDispatcher(dispatcher),
          fChild(child),
          fCommandOutput(output),
          fSession(session),
          fMainOutput(mainOutput),
          fHasCommand(hasCommand) {}

    StopReason Listen(const std::function<void()>& onDump);
    void Drain();

    int StopSignal() const { return fStopSignal; }

private:
    void Dispatch() {
        fBatch.ForEach([&](const Frame& frame) { fDispatcher.Handle(frame); });
    }
    // False once another viewer's port stands in the word (said once).
    bool CheckPortWord();

    ReceiveThread& fThread;
    Dispatcher& fDispatcher;
    ChildProcess& fChild;
    CommandOutput& fCommandOutput;
    ViewerSession& fSession;
    const OutputFile* fMainOutput;
    bool fHasCommand;
    MessageBatch fBatch;
    int fStopSignal = 0;
    bool fTakenOver = false;
};

bool Receiver::CheckPortWord() {
    if (fTakenOver) return false;
    int32 word = fSession.PortWord();
    if (word == fSession.Port()) return true;
    fTakenOver = true;
    std::string taker = word >= 0 ? "another viewer (port " + std::to_string(word) + ")"
                                  : "another program (it wrote " + std::to_string(word) + ")";
    PrintError(taker + " took over the port word of namespace " + NamespaceName() +
               ": no trace reaches this viewer any more; " +
               (fChild.Running() ? "it keeps running until the command ends" : "it stops"));
    return false;
}

StopReason Receiver::Listen(const std::function<void()>& onDump) {
    bigtime_t timeout = 0;
    for (;;) {
        if (int signal = TakeStopSignal()) {
            fStopSignal = signal;
            if (!fChild.Running() || StopSignalCount() > 1) return StopReason::kSignal;
            if (signal == SIGTERM) fChild.Signal(SIGTERM);
        }
        if (TakeDumpSignal()) onDump();
        bool childSignal = TakeChildSignal();
        if (fChild.Running() && (childSignal || timeout > 0) && fChild.Poll()) {
            return StopReason::kCommandEnded;
        }
        if (fMainOutput != nullptr && fMainOutput->Error() != 0) return StopReason::kOutputFailed;
        if (!CheckPortWord() && !fHasCommand) return StopReason::kTakenOver;

        if (fThread.Take(&fBatch, timeout)) {
            Dispatch();
            timeout = 0;
            continue;
        }
        status_t error;
        if (fThread.Failed(&error)) return StopReason::kPortFailed;
        fDispatcher.Idle(real_time_clock_usecs());
        timeout = kWakeInterval;
    }
}

void Receiver::Drain() {
    int signalsBefore = StopSignalCount();
    bigtime_t start = system_time();
    // The command's last lines first: its pipes end when it (and whatever it started) has
    // closed them; a background process that keeps them open is not waited for long.
    while (system_time() - start < kDrainLimit / 2 && StopSignalCount() == signalsBefore &&
           !fCommandOutput.Done()) {
        if (fThread.Take(&fBatch, kWakeInterval / 5)) Dispatch();
    }
    fThread.RequestDrain(kDrainQuiet);
    bigtime_t lastMessage = system_time();
    while (StopSignalCount() == signalsBefore && !fThread.Finished()) {
        bigtime_t now = system_time();
        if (now - start >= kDrainHardLimit) {
            PrintError("stopped reading after " + std::to_string(kDrainHardLimit / 1000000) +
                       " s of draining: messages were still arriving");
            return;
        }
        if (now - lastMessage >= kDrainLimit) return;
        if (fThread.Take(&fBatch, kWakeInterval)) {
            Dispatch();  // a slow output may hold it here for long: time the quiet after it
            lastMessage = system_time();
        }
    }
}

// --last: the frames the flight recorder holds, replayed into the outputs of the options.
void DumpFlightRecorder(const ViewerOptions& options, const FlightRecorder& recorder,
                        const RecordingOrigin& origin, const PortFigures* port) {
    Outputs outputs;
    std::string error;
    if (!outputs.Open(options, origin, &error)) {
        PrintError("the flight recorder cannot write: " + error);
        return;
    }
    Dispatcher dispatcher(options.names, options.filter);
    outputs.AddTo(dispatcher);
    int64_t last = origin.startRealTime;
    recorder.ForEach([&](const Frame& frame) {
        dispatcher.Handle(frame);
        last = frame.time;
    });
    dispatcher.Finish(last, port);
    for (const std::string& text : outputs.Close()) PrintError(text);
    fprintf(stderr, "wisp-view: the flight recorder wrote %llu frames (%llu bytes)%s\n",
            static_cast<unsigned long long>(dispatcher.Frames()),
            static_cast<unsigned long long>(dispatcher.FrameBytes()),
            recorder.Dropped() > 0 ? ", the newest of the run" : "");
}

int RunLive(const ViewerOptions& options) {
    RecordingOrigin origin = RecordingOrigin::Now();
    bool flight = options.lastBytes > 0;
    Outputs outputs;
    std::string error;
    if (!flight && !outputs.Open(options, origin, &error)) {
        PrintError(error);
        return 1;
    }
    Dispatcher dispatcher(options.names, options.filter);
    FlightRecorder recorder(options.lastBytes);
    if (flight) {
        dispatcher.AddSink(&recorder);
    } else {
        outputs.AddTo(dispatcher);
    }

    InstallSignalHandlers();
    ViewerSession session;
    MaskTable masks = ViewerMasks(options);
    if (session.Open(masks, options.bufferBytes, &error) != B_OK) {
        PrintError(error);
        return 1;
    }
    if (session.PreviousPort() >= 0) {
        PrintError("the control area named port " + std::to_string(session.PreviousPort()) +
                   " (another viewer, or one that did not end cleanly); this viewer takes over");
    }
    PrintError(StartLine(options, session.Port(), masks));
    char ringProblem[512];
    if (wisp_get_port_ring_problem(session.Port(), ringProblem, sizeof(ringProblem)) == B_OK) {
        PrintError(ringProblem);
    }
    std::unique_ptr<PageOutput> page;
    if (options.ui) {
        page = StartPage(options, session.Port(), &error);
        if (!page) {
            PrintError(error);
            return 1;
        }
        dispatcher.AddSink(page->Sink());
    }
    ReceiveThread thread(session.Port());
    thread.Start();

    ChildProcess child;
    CommandOutput commandOutput;
    if (!options.command.empty()) {
        int outputFd = -1, errorFd = -1;
        if (!child.Start(options.command, &outputFd, &errorFd, &error)) {
            PrintError(error);
            thread.Stop();
            session.Close();
            dispatcher.Finish(real_time_clock_usecs(), nullptr);
            outputs.Close();
            return child.ExitStatus();
        }
        commandOutput.Start(child.Pid(), outputFd, errorFd,
                            [&thread](const Frame& frame) { thread.Inject(frame); });
    }

    Receiver receiver(thread, dispatcher, child, commandOutput, session,
                      flight ? nullptr : &outputs.Main(), !options.command.empty());
    auto dump = [&] {
        PortFigures figures;
        bool have = ReadPortFigures(session.Port(), &figures);
        DumpFlightRecorder(options, recorder, origin, have ? &figures : nullptr);
    };
    StopReason reason = receiver.Listen(dump);
    if (reason == StopReason::kCommandEnded && page && receiver.StopSignal() == 0) {
        // The page stays for a look at what the command traced (unless Ctrl-C ended the
        // command: that was meant for the viewer too); the exit status stays the command's.
        PrintError("the command ended with status " + std::to_string(child.ExitStatus()) +
                   "; the page stays up until Ctrl-C");
        StopReason after = receiver.Listen(dump);
        if (after != StopReason::kSignal) reason = after;
    }
    session.Withdraw();
    if (reason == StopReason::kSignal || reason == StopReason::kCommandEnded ||
        reason == StopReason::kTakenOver) {
        receiver.Drain();
    }
    // The port's counters go with the port: read before it is closed.
    PortFigures portFigures;
    bool havePortStats = ReadPortFigures(session.Port(), &portFigures);
    const wisp_port_stats& portStats = portFigures.stats;
    thread.Stop();  // lets a capture blocked on a full queue go on
    commandOutput.Stop();
    session.Close();  // deleting the port ends the thread's wait
    dispatcher.Finish(real_time_clock_usecs(), havePortStats ? &portFigures : nullptr);
    if (page) page->Stop();
    std::vector<std::string> writeErrors = outputs.Close();
    if (flight) {
        DumpFlightRecorder(options, recorder, origin, havePortStats ? &portFigures : nullptr);
    }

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
        case StopReason::kTakenOver:
            exitStatus = 0;
            break;
    }
    for (const std::string& text : writeErrors) {
        PrintError(text);
        if (exitStatus == 0) exitStatus = 1;
    }
    if (dispatcher.Decodes()) {
        PrintSummary(stderr, dispatcher.Figures(), options.names);
    } else {
        // Nothing was decoded (a recording, the flight recorder): the messages and the port.
        fprintf(
            stderr, "wisp-view: %llu messages %s (%llu bytes), not decoded\n",
            static_cast<unsigned long long>(dispatcher.Frames()),
            flight ? "passed the flight recorder" : ("recorded in " + options.recordPath).c_str(),
            static_cast<unsigned long long>(dispatcher.FrameBytes()));
        if (havePortStats && (portStats.dropped != 0 || portStats.abandoned != 0)) {
            fprintf(stderr,
                    "  on the port: %lld dropped (the port was full), %lld abandoned (its "
                    "writer died mid-message)\n",
                    static_cast<long long>(portStats.dropped),
                    static_cast<long long>(portStats.abandoned));
        }
    }
    return exitStatus;
}

}  // namespace

int RunViewer(const ViewerOptions& options) {
    return options.replayPath.empty() ? RunLive(options) : RunReplay(options);
}

}  // namespace wisp_view
