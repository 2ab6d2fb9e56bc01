// Starting a helper program from a test and collecting its output and exit status.
#ifndef WISP_TESTS_PROCESS_H
#define WISP_TESTS_PROCESS_H

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

namespace wisp_test {

struct ProcessResult {
    int exitCode = -1;   // the exit status, or -1 when the program did not exit normally
    int signal = 0;      // the signal that ended it, 0 when it exited
    std::string output;  // everything it wrote to standard output
    std::string errors;  // everything it wrote to standard error, when captured
};

struct ProcessOptions {
    // Standard error on a pipe into ProcessResult::errors; otherwise it is the test's own.
    bool captureErrors = false;
    // NAME=value entries that are added to this process's environment or replace their name.
    std::vector<std::string> environment;
};

// A program that runs while the test goes on. Its output is collected meanwhile, so that it
// never blocks on a full pipe.
class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& argv,
                            const ProcessOptions& options = ProcessOptions());
    // Kills and reaps a program that still runs.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return fPid > 0; }
    pid_t Pid() const { return fPid; }
    // True while the program has not ended (it is not reaped by this).
    bool Running() const;
    void Signal(int signal);
    // Waits for the program to end and for its output to close.
    ProcessResult Wait();

private:
    pid_t fPid = -1;
    bool fWaited = false;
    int fOutputFd = -1;
    int fErrorsFd = -1;
    std::thread fCollector;
    ProcessResult fResult;
};

// Runs the program with the arguments (argv[0] is the path) in this process's environment and
// waits for it to end.
ProcessResult RunProgram(const std::vector<std::string>& argv);
ProcessResult RunProgram(const std::vector<std::string>& argv, const ProcessOptions& options);

// The path of a program built from tests/programs/<name>.cpp.
std::string TestProgram(const char* name);

}  // namespace wisp_test

#endif  // WISP_TESTS_PROCESS_H
