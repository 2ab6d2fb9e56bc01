// Running wisp-view from a test.
#include "support/ViewerProgram.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>
#include <wisp/Trace.h>

#include <sstream>

namespace wisp_test {

ViewerProgram::ViewerProgram(const std::string& path, const std::vector<std::string>& arguments) {
    int32 before = CAM.data.load()->port.load(std::memory_order_acquire);
    std::vector<std::string> argv = arguments;
    argv.insert(argv.begin(), path);
    ProcessOptions options;
    options.captureErrors = true;
    fProgram = std::make_unique<RunningProgram>(argv, options);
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

std::map<int, TeamSummary> TeamsOfSummary(const std::string& errors) {
    std::map<int, TeamSummary> teams;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        int team = 0;
        TeamSummary summary;
        if (sscanf(line.c_str(), "  team %d: %llu received, %llu lost", &team, &summary.received,
                   &summary.lost) == 3) {
            teams[team] = summary;
        }
    }
    return teams;
}

}  // namespace wisp_test
