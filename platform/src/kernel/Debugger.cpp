// debugger(): the message on standard error, then SIGTRAP, where a debugger stops the team.
#include <OS.h>

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace {
// write(2) rather than stdio: nothing buffered is lost if the signal ends the process, and it
// works whatever state the caller left stdio in.
void WriteToStandardError(const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(STDERR_FILENO, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += written;
        length -= static_cast<size_t>(written);
    }
}
}  // namespace

void debugger(const char* message) {
    if (message != nullptr) {
        size_t length = strlen(message);
        WriteToStandardError(message, length);
        if (length == 0 || message[length - 1] != '\n') WriteToStandardError("\n", 1);
    }
    // Without a debugger the default action ends the process with a core dump; a debugger,
    // an ignored SIGTRAP or a handler lets the call return and the caller go on.
    raise(SIGTRAP);
}
