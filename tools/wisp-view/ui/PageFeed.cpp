// The page's bounded feed of rows and counts.
#include "ui/PageFeed.h"

namespace wisp_view {

void PageFeed::Append(std::string rows, size_t count) {
    if (count == 0) return;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fBytes += rows.size();
        fRowCount += count;
        fBatches.push_back(Batch{std::move(rows), count});
        while (!fBatches.empty() && (fRowCount > fKeepRows || fBytes > fKeepBytes)) {
            fBytes -= fBatches.front().rows.size();
            fRowCount -= fBatches.front().count;
            fFirst += fBatches.front().count;
            fBatches.pop_front();
        }
    }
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
    auto enough = [&] { return fClosed || End() >= cursor->next + maxRows; };
    if (!enough()) fChanged.wait_for(lock, batchDelay, enough);
    if (fClosed) return false;

    if (cursor->next < fFirst) {
        chunk->skipped = fFirst - cursor->next;
        cursor->next = fFirst;
    }
    // The cursor stands at the start of a batch: it only ever moves by whole batches.
    uint64_t at = fFirst;
    size_t index = 0;
    while (index < fBatches.size() && at < cursor->next) at += fBatches[index++].count;
    size_t bytes = 2;
    size_t last = index;
    size_t rows = 0;
    while (last < fBatches.size() && (rows == 0 || rows + fBatches[last].count <= maxRows)) {
        rows += fBatches[last].count;
        bytes += fBatches[last].rows.size() + 1;
        last++;
    }
    if (rows > 0) {
        chunk->rows.reserve(bytes);
        chunk->rows += '[';
        for (size_t i = index; i < last; i++) {
            if (i > index) chunk->rows += ',';
            chunk->rows += fBatches[i].rows;
        }
        chunk->rows += ']';
        chunk->rowCount = rows;
        cursor->next += rows;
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
    return fRowCount;
}

}  // namespace wisp_view
