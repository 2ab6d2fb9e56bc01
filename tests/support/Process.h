// Starting a helper program from a test and collecting its output and exit status.
#ifndef WISP_TESTS_PROCESS_H
#define WISP_TESTS_PROCESS_H

#include <string>
#include <vector>

namespace wisp_test {

struct ProcessResult {
    int exitCode = -1;     // the exit status, or -1 when the program did not exit normally
    int signal = 0;        // the signal that ended it, 0 when it exited
    std::string output;    // everything it wrote to standard output
};

// Runs the program with the arguments (argv[0] is the path) in this process's environment and
// waits for it to end.
ProcessResult RunProgram(const std::vector<std::string>& argv);

// The path of a program built from tests/programs/<name>.cpp.
std::string TestProgram(const char* name);

}  // namespace wisp_test

#endif  // WISP_TESTS_PROCESS_H
