// Starting helper programs: posix_spawn with standard output (and standard error, when asked)
// on pipes that a thread reads while the program runs.
#include "support/Process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with its output on pipes and gathers what it writes and how it ended. The
// constructor spawns the child and a collector thread, which fills the result's texts until the
// pipes close. Wait joins that thread before it reaps the child and returns the result, so the
// texts are complete and no longer being written. The destructor kills and reaps a child nobody
// waited for.
extern char** environ;

namespace wisp_test {

namespace {

// This process's environment with the given entries added or put in place of their name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; entry++) merged.push_back(*entry);
    for (const std::string& change : changes) {
        // The '=' belongs to the prefix, so a change to PATH= leaves an entry such as PATHEXT=
        // alone.
        std::string prefix = change.substr(0, change.find('=') + 1);
        bool replaced = false;
        for (std::string& entry : merged) {
            if (entry.compare(0, prefix.size(), prefix) == 0) {
                entry = change;
                replaced = true;
            }
        }
        if (!replaced) merged.push_back(change);
    }
    return merged;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged while
// they are used. The null at the end is the terminator posix_spawn expects.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads the pipes until both are closed.
void Collect(int outputFd, int errorsFd, std::string* output, std::string* errors) {
    struct Stream {
        int fd;
        std::string* text;
    } streams[2] = {{outputFd, output}, {errorsFd, errors}};
    for (;;) {
        pollfd fds[2];
        int count = 0;
        for (const Stream& stream : streams) {
            // A stream that was not captured or has ended has fd -1 and is left out.
            if (stream.fd >= 0) fds[count++] = {stream.fd, POLLIN, 0};
        }
        if (count == 0) return;
        if (poll(fds, count, -1) < 0) continue;
        for (int i = 0; i < count; i++) {
            // Hang-ups and errors count as well as data: the read below then reports the end and
            // retires the stream.
            if (fds[i].revents == 0) continue;
            Stream& stream = streams[0].fd == fds[i].fd ? streams[0] : streams[1];
            char buffer[4096];
            ssize_t got = read(stream.fd, buffer, sizeof(buffer));
            if (got > 0) {
                stream.text->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                stream.fd = -1;
            }
        }
    }
}

}  // namespace

RunningProgram::RunningProgram(const std::vector<std::string>& argv,
                               const ProcessOptions& options) {
    int outputPipe[2];
    int errorsPipe[2] = {-1, -1};
    if (pipe2(outputPipe, O_CLOEXEC) != 0) return;
    if (options.captureErrors && pipe2(errorsPipe, O_CLOEXEC) != 0) {
        close(outputPipe[0]);
        close(outputPipe[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 stays open across exec, while the pipe ends themselves are
    // close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    if (options.captureErrors)
        posix_spawn_file_actions_adddup2(&actions, errorsPipe[1], STDERR_FILENO);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    std::vector<char*> args = PointersTo(arguments);
    std::vector<char*> env = PointersTo(environment);
    pid_t pid = -1;
    // The first argument is used as a path; PATH is not searched.
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the collector would never see the end of the output.
    close(outputPipe[1]);
    if (errorsPipe[1] >= 0) close(errorsPipe[1]);
    fOutputFd = outputPipe[0];
    fErrorsFd = errorsPipe[0];
    // The read ends are already stored, so the destructor closes them after a failed start too.
    if (spawned != 0) return;
    fPid = pid;
    fCollector = std::thread(Collect, fOutputFd, fErrorsFd, &fResult.output, &fResult.errors);
}

RunningProgram::~RunningProgram() {
    if (Started() && !fWaited) {
        kill(fPid, SIGKILL);
        Wait();
    }
    if (fCollector.joinable()) fCollector.join();
    // Closed only after the join, since the collector reads from these descriptors.
    if (fOutputFd >= 0) close(fOutputFd);
    if (fErrorsFd >= 0) close(fErrorsFd);
}

bool RunningProgram::Running() const {
    if (!Started() || fWaited) return false;
    siginfo_t info;
    memset(&info, 0, sizeof(info));
    // WNOWAIT leaves an ended child to be reaped by Wait. While the child still runs, WNOHANG
    // returns success with si_pid at 0.
    return waitid(P_PID, static_cast<id_t>(fPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void RunningProgram::Signal(int signal) {
    // Once reaped, the process id may belong to another process, so nothing is sent.
    if (Started() && !fWaited) kill(fPid, signal);
}

ProcessResult RunningProgram::Wait() {
    if (!Started() || fWaited) return fResult;
    // Lasts until every holder of the write ends has closed them, including processes the child
    // started.
    if (fCollector.joinable()) fCollector.join();
    int status = 0;
    while (waitpid(fPid, &status, 0) < 0 && errno == EINTR) {
    }
    fWaited = true;
    if (WIFEXITED(status)) fResult.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) fResult.signal = WTERMSIG(status);
    return fResult;
}

ProcessResult RunProgram(const std::vector<std::string>& argv) {
    return RunProgram(argv, ProcessOptions());
}

ProcessResult RunProgram(const std::vector<std::string>& argv, const ProcessOptions& options) {
    RunningProgram program(argv, options);
    return program.Wait();
}

std::string TestProgram(const char* name) { return std::string(WISP_TEST_PROGRAMS_DIR "/") + name; }

}  // namespace wisp_test
