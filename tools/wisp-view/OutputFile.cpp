// Buffered writes with write(2): the viewer shares its standard output with the command it
// runs, so nothing may stay in a stdio buffer that the command's output overtakes.
#include "OutputFile.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "PrivateFile.h"

namespace wisp_view {

OutputFile::~OutputFile() { Close(); }

bool OutputFile::OpenStandardOutput() {
    fFd = STDOUT_FILENO;
    fOwnsFd = false;
    return true;
}

bool OutputFile::Open(const std::string& path, std::string* error) {
    fFd = OpenPrivateFile(path, error);
    if (fFd < 0) return false;
    fOwnsFd = true;
    return true;
}

void OutputFile::Commit() {
    if (fBuffer.size() >= fFlushSize) Flush();
}

void OutputFile::Flush() {
    size_t written = 0;
    while (fError == 0 && fFd >= 0 && written < fBuffer.size()) {
        ssize_t result = write(fFd, fBuffer.data() + written, fBuffer.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) {
            fError = result < 0 ? errno : EIO;
            break;
        }
        written += static_cast<size_t>(result);
    }
    fBuffer.clear();
}

bool OutputFile::Close() {
    Flush();
    if (fOwnsFd && fFd >= 0) {
        if (close(fFd) != 0 && fError == 0) fError = errno;
    }
    fFd = -1;
    fOwnsFd = false;
    return fError == 0;
}

bool OutputFile::IsTerminal() const { return fFd >= 0 && isatty(fFd) == 1; }

}  // namespace wisp_view
