// A buffered output for the writers: text is collected and written in large pieces, and
// flushed whenever the port runs empty, so that bursts cost few writes and a quiet viewer
// shows every trace at once.
#ifndef WISP_VIEW_OUTPUT_FILE_H
#define WISP_VIEW_OUTPUT_FILE_H

#include <string>

namespace wisp_view {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Standard output, or a file created (truncated) at path; false with an error text.
    bool OpenStandardOutput();
    bool Open(const std::string& path, std::string* error);

    // How much the buffer collects before Commit writes it (64 KiB unless set).
    void SetFlushSize(size_t bytes) { fFlushSize = bytes; }

    // The buffer to append to; written out once it is large.
    std::string& Buffer() { return fBuffer; }
    void Commit();

    void Flush();
    // Flushes and closes a file (never standard output); false when a write failed.
    bool Close();

    bool IsTerminal() const;
    // The errno of the first failed write, 0 while all went well. Later text is dropped.
    int Error() const { return fError; }

private:
    int fFd = -1;
    bool fOwnsFd = false;
    int fError = 0;
    size_t fFlushSize = 64 * 1024;
    std::string fBuffer;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_OUTPUT_FILE_H
