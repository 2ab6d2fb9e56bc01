// The page's bounded feed of rows and counts.
#include "ui/PageFeed.h"

namespace wisp_view {

void PageFeed::Append(std::vector<std::string>& rows) {
    if (rows.empty()) return;
    {
        std::lock_guard<std::mutex> lock(fLock);
        for (std::string& row : rows) {
            fBytes += row.size();
            fRows.push_back(std::move(row));
        }
        while (!fRows.empty() && (fRows.size() > fKeepRows || fBytes > fKeepBytes)) {
            fBytes -= fRows.front().size();
            fRows.pop_front();
            fFirst++;
        }
    }
    rows.clear();
    fChanged.notify_all();
}

void PageFeed::SetCounts(std::string counts) {
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (counts == fCounts) return;
        fCounts = std::move(counts);
        fVersion++;
    }
    fChanged.notify_all();
}

bool PageFeed::Read(Cursor* cursor, size_t maxRows, std::chrono::milliseconds timeout,
                    std::chrono::milliseconds batchDelay, Chunk* chunk) {
    *chunk = Chunk();
    std::unique_lock<std::mutex> lock(fLock);
    if (!fChanged.wait_for(lock, timeout, [&] { return HasNews(*cursor); })) return true;
    if (fClosed) return false;
    // A few rows have come: give the others of the batch a moment to join them.
    auto enough = [&] { return fClosed || fFirst + fRows.size() >= cursor->next + maxRows; };
    if (!enough()) fChanged.wait_for(lock, batchDelay, enough);
    if (fClosed) return false;

    if (cursor->next < fFirst) {
        chunk->skipped = fFirst - cursor->next;
        cursor->next = fFirst;
    }
    size_t from = static_cast<size_t>(cursor->next - fFirst);
    size_t to = std::min(fRows.size(), from + maxRows);
    if (from < to) {
        chunk->rows.reserve(2 + (to - from) * (fRows[from].size() + 1));
        chunk->rows += '[';
        for (size_t i = from; i < to; i++) {
            if (i > from) chunk->rows += ',';
            chunk->rows += fRows[i];
        }
        chunk->rows += ']';
        chunk->rowCount = to - from;
        cursor->next += to - from;
    }
    if (cursor->countsVersion != fVersion) {
        chunk->counts = fCounts;
        cursor->countsVersion = fVersion;
    }
    return true;
}

void PageFeed::Close() {
    {
        std::lock_guard<std::mutex> lock(fLock);
        fClosed = true;
    }
    fChanged.notify_all();
}

size_t PageFeed::KeptRows() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fRows.size();
}

}  // namespace wisp_view
