// The real viewer wisp-view, running in the background in the test's namespace until the test
// stops it.
#ifndef WISP_TESTS_VIEWER_PROGRAM_H
#define WISP_TESTS_VIEWER_PROGRAM_H

#include <OS.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/Process.h"

namespace wisp_test {

class ViewerProgram {
public:
    // Starts the viewer at path with the arguments and waits (up to ten seconds) until it has
    // written a port into the control area other than the one that was there before.
    ViewerProgram(const std::string& path, const std::vector<std::string>& arguments);

    bool Listening() const { return fPort >= 0; }
    port_id Port() const { return fPort; }
    pid_t Pid() const { return fProgram->Pid(); }
    bool Running() const { return fProgram->Running(); }

    // Signals the viewer and waits for it to end.
    ProcessResult Stop(int signal);

private:
    std::unique_ptr<RunningProgram> fProgram;
    port_id fPort = -1;
};

struct TeamSummary {
    unsigned long long received = 0;
    unsigned long long lost = 0;
};

// Runs wisp-view at path with the arguments to its end: standard error captured, times in UTC.
ProcessResult RunViewerToEnd(const std::string& path, const std::vector<std::string>& arguments);

// A whole file's bytes ("" when it cannot be read), and a text's lines without their ends.
std::string ReadWholeFile(const std::string& path);
std::vector<std::string> LinesOf(const std::string& text);

// The flattened trace message the library sends, with the texts given.
std::string ForgedTrace(int32_t category, uint32_t event, int32_t team, int32_t thread,
                        int32_t sequence, int64_t time, const char* method,
                        const char* description);

// The peak resident memory of a running process in KiB (VmHWM), -1 when unknown.
long PeakResidentKiB(pid_t pid);

// The "  team T: R received, L lost" lines of the viewer's closing summary, by team.
std::map<int, TeamSummary> TeamsOfSummary(const std::string& errors);

}  // namespace wisp_test

#endif  // WISP_TESTS_VIEWER_PROGRAM_H
