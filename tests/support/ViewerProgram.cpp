// Running wisp-view from a test.
#include "support/ViewerProgram.h"

#include <Message.h>
#include <TypeConstants.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>
#include <wisp/Trace.h>

#include <fstream>
#include <sstream>

namespace wisp_test {

// Runs the viewer as a child process and gives tests the means to judge it. Startup is detected
// through the shared control block: the port word is polled until it holds a new, valid id. The
// remaining functions are independent helpers that forge a flattened trace, read files and /proc,
// and parse the summary from the captured standard error.
ViewerProgram::ViewerProgram(const std::string& path, const std::vector<std::string>& arguments) {
    // Read before the program starts, since an id left by an earlier viewer would otherwise pass
    // for the new one's.
    int32 before = CAM.data.load()->port.load(std::memory_order_acquire);
    std::vector<std::string> argv = arguments;
    argv.insert(argv.begin(), path);
    ProcessOptions options;
    options.captureErrors = true;
    fProgram = std::make_unique<RunningProgram>(argv, options);
    // 10000 rounds with a sleep of 1 ms make about ten seconds. The loop ends early when the
    // program does, so a viewer that fails at once does not cost the full wait.
    for (int i = 0; i < 10000 && fProgram->Running(); i++) {
        int32 port = CAM.data.load()->port.load(std::memory_order_acquire);
        if (port >= 0 && port != before) {
            fPort = port;
            return;
        }
        usleep(1000);
    }
    ADD_FAILURE() << "the viewer did not start listening";
}

ProcessResult ViewerProgram::Stop(int signal) {
    fProgram->Signal(signal);
    return fProgram->Wait();
}

ProcessResult RunViewerToEnd(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = arguments;
    argv.insert(argv.begin(), path);
    ProcessOptions options;
    options.captureErrors = true;
    // A fixed zone makes printed times the same on every machine.
    options.environment = {"TZ=UTC"};
    return RunProgram(argv, options);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    // An empty or unreadable file inserts nothing, which leaves the result "".
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::string ForgedTrace(int32_t category, uint32_t event, int32_t team, int32_t thread,
                        int32_t sequence, int64_t time, const char* method,
                        const char* description) {
    // Zeroed first, so that members not set below do not carry stray bytes into the message.
    wisp::FingerPrint record = {};
    record.category = category;
    record.event = event;
    record.team = team;
    record.thread = thread;
    record.time = time;
    record.line = 7;
    record.sequence = sequence;
    BMessage message;
    message.AddData(wisp::kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
    message.AddString(wisp::kFileField, "forged.cpp");
    message.AddString(wisp::kMethodField, method);
    message.AddString(wisp::kDescriptionField, description);
    message.AddString(wisp::kDetailsField, "");
    // Flatten writes into memory the caller provides, so the string is sized beforehand.
    std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
    message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return bytes;
}

long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        long kib = 0;
        // Other lines of the file fail to match the literal "VmHWM:" and are passed over.
        if (sscanf(line.c_str(), "VmHWM: %ld kB", &kib) == 1) return kib;
    }
    return -1;
}

std::map<int, TeamSummary> TeamsOfSummary(const std::string& errors) {
    std::map<int, TeamSummary> teams;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        int team = 0;
        TeamSummary summary;
        // Only a line that yields all three numbers counts: "  team 12: 40 received, 2 lost"
        // stores {40, 2} under 12. A later line for the same team replaces the earlier one.
        if (sscanf(line.c_str(), "  team %d: %llu received, %llu lost", &team, &summary.received,
                   &summary.lost) == 3) {
            teams[team] = summary;
        }
    }
    return teams;
}

}  // namespace wisp_test
