// What the page's server hands to the browsers: the traces kept for the page, and the latest
// counts. The viewer's thread appends; each browser connection reads from its own cursor on a
// thread of the server. The feed keeps each row in a form of its appender's choosing and turns
// it into JSON through the RowFormat it was given, only when a connection reads it: while no
// page is open, a row costs its copy and nothing more. The feed knows nothing of traces, and
// the server nothing of how the JSON was made.
//
// Rows are kept in the batches they came in (one buffer per batch, so that a million rows are
// not a million allocations). Bounded whatever the senders do: at most keepRows rows and
// about keepBytes bytes of kept rows; the oldest rows go first, and a connection that had not
// read them yet is told how many it missed.
#ifndef WISP_VIEW_UI_PAGE_FEED_H
#define WISP_VIEW_UI_PAGE_FEED_H

#include <stddef.h>
#include <stdint.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace wisp_view {

class PageFeed {
public:
    // Where one connection is in the feed.
    struct Cursor {
        uint64_t next = 0;  // the number of the next row to send (rows count from 0)
        uint64_t countsVersion = UINT64_MAX;  // sees the counts at its first read
    };

    // What one read gives.
    struct Chunk {
        std::string rows;  // what it held, then a JSON array of the rows when there are any
        size_t rowCount = 0;
        uint64_t skipped = 0;  // rows that were dropped before this connection read them
        std::string counts;    // the counts, when they changed since the cursor's version
    };

    // How a kept row becomes JSON: the most bytes its JSON can take, and the writer, which
    // returns the end of what it wrote. Called on the server's threads, outside the lock.
    struct RowFormat {
        size_t (*maxSize)(size_t size);
        char* (*write)(const char* row, size_t size, char* out);
    };
    // Rows that are JSON already, kept as they are.
    static const RowFormat kJsonRows;

    PageFeed(size_t keepRows, size_t keepBytes, RowFormat format = kJsonRows)
        : fKeepRows(keepRows), fKeepBytes(keepBytes), fFormat(format) {}

    // Appends a batch of rows, back to back, and where each row starts in them: "[1][2]",
    // {0, 3}.
    void Append(std::string rows, std::vector<uint32_t> starts);
    // Replaces the counts (one JSON object).
    void SetCounts(std::string counts);

    // Waits up to timeout for rows or counts past the cursor, then gives whole batches of at
    // most maxRows rows in all (one batch at least), after lingering up to batchDelay for more
    // so that rows travel together. False once the feed is closed. The rows are appended to
    // what chunk->rows holds (the caller's head of an event, say), so that a stream that
    // passes the same chunk each time allocates rarely and copies nothing.
    bool Read(Cursor* cursor, size_t maxRows, std::chrono::milliseconds timeout,
              std::chrono::milliseconds batchDelay, Chunk* chunk);

    // Ends every Read, now and later.
    void Close();

    size_t KeptRows() const;

private:
    // What a batch holds never changes once appended, so a read can format it outside the
    // lock, holding it while the viewer's thread drops it.
    struct Rows {
        std::string bytes;
        std::vector<uint32_t> starts;

        size_t Count() const { return starts.size(); }
        size_t End(size_t row) const { return row + 1 < Count() ? starts[row + 1] : bytes.size(); }
    };
    struct Batch {
        std::shared_ptr<const Rows> rows;
        size_t dropped = 0;  // rows at the front that are gone

        size_t Live() const { return rows->Count() - dropped; }
        size_t LiveBytes() const { return rows->bytes.size() - rows->starts[dropped]; }
    };

    // Writes the rows from `first` on of each batch as one JSON array.
    void WriteJson(const std::vector<std::pair<std::shared_ptr<const Rows>, size_t>>& batches,
                   std::string* out) const;

    void DropOldest();

    uint64_t End() const { return fFirst + fRowCount; }
    bool HasNews(const Cursor& cursor) const {
        return fClosed || cursor.next < End() || cursor.countsVersion != fVersion;
    }

    const size_t fKeepRows;
    const size_t fKeepBytes;
    const RowFormat fFormat;
    mutable std::mutex fLock;
    std::condition_variable fChanged;
    std::deque<Batch> fBatches;
    uint64_t fFirst = 0;  // the number of the first row of fBatches.front()
    size_t fRowCount = 0;
    size_t fBytes = 0;
    std::string fCounts = "{}";
    uint64_t fVersion = 0;
    bool fClosed = false;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_UI_PAGE_FEED_H
