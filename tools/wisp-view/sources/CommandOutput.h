// The command's standard output and error, read line by line on a thread of its own and put
// into the stream of frames, so that each line stands among the traces in the order the viewer
// read it. A line is stamped when the viewer reads it: a program whose stdio buffers its output
// (as stdio does when it writes to a pipe) delivers its lines late; `stdbuf -oL` or a setvbuf
// in the program makes them line by line.
#ifndef WISP_VIEW_COMMAND_OUTPUT_H
#define WISP_VIEW_COMMAND_OUTPUT_H

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <thread>

#include "core/Frame.h"

namespace wisp_view {

class CommandOutput {
public:
    using Deliver = std::function<void(const Frame&)>;

    CommandOutput() = default;
    ~CommandOutput();
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

    // Takes the two reading ends and starts reading; deliver is called on the reading thread.
    void Start(pid_t team, int outputFd, int errorFd, Deliver deliver);
    // True once both pipes have reached their end (every writer has closed them).
    bool Done() const { return fDone.load(std::memory_order_acquire); }
    // Stops reading (a background process of the command may keep the pipes open), delivers a
    // last partial line, and joins the thread.
    void Stop();

private:
    void Run();

    pid_t fTeam = 0;
    int fFds[2] = {-1, -1};
    int fWake[2] = {-1, -1};  // a pipe that tells the thread to stop
    Deliver fDeliver;
    std::thread fThread;
    std::atomic<bool> fDone{false};
};

}  // namespace wisp_view

#endif  // WISP_VIEW_COMMAND_OUTPUT_H
