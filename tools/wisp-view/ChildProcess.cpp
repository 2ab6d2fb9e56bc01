// Running the command with posix_spawnp. Its output goes to pipes, never to the viewer's own
// standard output, so that a machine-readable output stays clean. The viewer ignores SIGPIPE and
// handles SIGINT, SIGTERM and SIGCHLD; the command gets every signal back at its default and an
// empty signal mask.
#include "ChildProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts one command with its two output streams on pipes, then follows it until its status is
// known. Start leaves a usable fPid only on success. Poll has to be called until it returns true,
// because it alone reaps the command and fills in the status of a finished one. A failed start
// sets an exit status too, so the caller has one in either case.
extern char** environ;

namespace wisp_view {

bool ChildProcess::Start(const std::vector<std::string>& command, int* outputFd, int* errorFd,
                         std::string* error) {
    int output[2], errors[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + strerror(errno);
        fExitStatus = 126;
        return false;
    }
    if (pipe2(errors, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + strerror(errno);
        close(output[0]);
        close(output[1]);
        fExitStatus = 126;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGUSR1}) sigaddset(&defaults, signal);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The result is the error number itself, not -1 with errno, so it goes straight to strerror
    // and StartFailureStatus.
    int result = posix_spawnp(&fPid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The viewer must let go of the writing ends: while it held one open, the reader would never
    // see the end of the output.
    close(output[1]);
    close(errors[1]);
    if (result != 0) {
        close(output[0]);
        close(errors[0]);
        fPid = -1;
        fExitStatus = StartFailureStatus(result);
        *error = "cannot run '" + command[0] + "': " + strerror(result);
        return false;
    }
    *outputFd = output[0];
    *errorFd = errors[0];
    return true;
}

bool ChildProcess::Poll() {
    if (!Running()) return fExited;
    int status = 0;
    pid_t done = waitpid(fPid, &status, WNOHANG);
    if (done != fPid) return false;
    fExited = true;
    if (WIFEXITED(status)) fExitStatus = WEXITSTATUS(status);
    // Killed by signal 9, the command gives 128 + 9 = 137.
    if (WIFSIGNALED(status)) fExitStatus = 128 + WTERMSIG(status);
    return true;
}

void ChildProcess::Signal(int signal) {
    // The guard keeps kill from getting -1, which would signal every process it may reach, or the
    // id of a command already reaped, which the system may have given to another process.
    if (Running()) kill(fPid, signal);
}

int StartFailureStatus(int error) { return error == ENOENT ? 127 : 126; }

}  // namespace wisp_view
