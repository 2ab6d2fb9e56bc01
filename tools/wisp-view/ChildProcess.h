// The command that runs under the viewer.
#ifndef WISP_VIEW_CHILD_PROCESS_H
#define WISP_VIEW_CHILD_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace wisp_view {

class ChildProcess {
public:
    // Starts the command, looked up in PATH, with the viewer's environment (so in its
    // namespace) and standard input. Its standard output and error go to two pipes whose
    // reading ends *outputFd and *errorFd the caller then owns. False with an error text when it
    // cannot be started.
    bool Start(const std::vector<std::string>& command, int* outputFd, int* errorFd,
               std::string* error);

    pid_t Pid() const { return fPid; }

    bool Running() const { return fPid > 0 && !fExited; }
    bool Exited() const { return fExited; }

    // Looks whether the command has ended, without waiting; true when it has.
    bool Poll();

    void Signal(int signal);

    // The status the shell would give: the exit status, or 128 + the signal that ended it.
    int ExitStatus() const { return fExitStatus; }

private:
    pid_t fPid = -1;
    bool fExited = false;
    int fExitStatus = 0;
};

// The status for a command that could not be started (126: found but not runnable, 127: not
// found), as the shell gives it.
int StartFailureStatus(int error);

}  // namespace wisp_view

#endif  // WISP_VIEW_CHILD_PROCESS_H
