// Reading the command's output.
#include "sources/CommandOutput.h"

#include <OS.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string>

namespace wisp_view {

namespace {
// A line longer than this is delivered in pieces of this size, so a command that writes no
// line end cannot grow the viewer's memory.
constexpr size_t kMaxLine = 64 * 1024;
// Indexed by stream number like fFds, open and pending: 0 is standard output, 1 standard error.
constexpr FrameKind kStreams[2] = {FrameKind::kStdout, FrameKind::kStderr};
}  // namespace

CommandOutput::~CommandOutput() { Stop(); }

// The object owns both descriptors from here on; Stop closes them.
void CommandOutput::Start(pid_t team, int outputFd, int errorFd, Deliver deliver) {
    fTeam = team;
    fFds[0] = outputFd;
    fFds[1] = errorFd;
    fDeliver = std::move(deliver);
    if (pipe2(fWake, O_CLOEXEC) != 0) fWake[0] = fWake[1] = -1;
    sigset_t blocked, previous;
    // A new thread inherits its creator's signal mask, so everything is blocked just around the
    // creation and signals go to other threads.
    sigfillset(&blocked);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    fThread = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void CommandOutput::Run() {
    std::string pending[2];
    char buffer[16384];
    // The frame points into the pending text, which is erased after the call, so a receiver must
    // copy what it keeps.
    auto deliver = [&](int stream, const char* data, size_t size) {
        fDeliver(Frame{kStreams[stream], false, fTeam, real_time_clock_usecs(), data, size});
    };
    bool open[2] = {fFds[0] >= 0, fFds[1] >= 0};
    bool stopping = false;
    while ((open[0] || open[1]) && !stopping) {
        // poll skips negative descriptors, so a stream that has ended no longer wakes the loop.
        pollfd fds[3] = {{open[0] ? fFds[0] : -1, POLLIN, 0},
                         {open[1] ? fFds[1] : -1, POLLIN, 0},
                         {fWake[0], POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) continue;
        // The pass is still completed, so a stream that is ready now gets one more read.
        if (fds[2].revents != 0) stopping = true;
        for (int stream = 0; stream < 2; stream++) {
            if (fds[stream].revents == 0) continue;
            ssize_t got = read(fFds[stream], buffer, sizeof(buffer));
            if (got <= 0) {
                open[stream] = false;
                continue;
            }
            std::string& line = pending[stream];
            line.append(buffer, static_cast<size_t>(got));
            // With "ab\ncd\nef" pending, "ab" and "cd" go out and "ef" waits for the next read.
            size_t start = 0;
            for (;;) {
                size_t end = line.find('\n', start);
                if (end == std::string::npos) break;
                deliver(stream, line.data() + start, end - start);
                start = end + 1;
            }
            line.erase(0, start);
            // 60000 bytes left over plus a read of 16384 without a line end make 76384: 65536 go
            // out, 10848 stay.
            while (line.size() >= kMaxLine) {
                deliver(stream, line.data(), kMaxLine);
                line.erase(0, kMaxLine);
            }
        }
    }
    for (int stream = 0; stream < 2; stream++) {
        if (!pending[stream].empty())
            deliver(stream, pending[stream].data(), pending[stream].size());
    }
    // Set after the last delivery, so whoever sees Done() true knows that no more frames follow.
    fDone.store(true, std::memory_order_release);
}

void CommandOutput::Stop() {
    if (fThread.joinable()) {
        if (fWake[1] >= 0) {
            char byte = 0;
            ssize_t ignored = write(fWake[1], &byte, 1);
            (void)ignored;
        }
        // Joined before the descriptors are closed, since the thread may still be polling or
        // reading them.
        fThread.join();
    }
    for (int* fd : {&fFds[0], &fFds[1], &fWake[0], &fWake[1]}) {
        // The -1 lets the destructor call Stop again without closing a descriptor twice.
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

}  // namespace wisp_view
