// The page's bounded feed of rows and counts.
#include "ui/PageFeed.h"

namespace wisp_view {

void PageFeed::Append(std::string rows, std::vector<uint32_t> starts) {
    if (starts.empty()) return;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fBytes += rows.size();
        fRowCount += starts.size();
        fBatches.push_back(Batch{std::move(rows), std::move(starts)});
        while (!fBatches.empty() && (fRowCount > fKeepRows || fBytes > fKeepBytes)) DropOldest();
    }
    fChanged.notify_all();
}

void PageFeed::DropOldest() {
    Batch& oldest = fBatches.front();
    size_t drop = oldest.Live();
    if (fBytes <= fKeepBytes) {
        drop = std::min(drop, fRowCount - fKeepRows);  // too many rows: only as many as needed
    } else if (fBatches.size() == 1) {
        drop = 1;  // the newest batch alone is too large: row by row
    }
    fRowCount -= drop;
    fFirst += drop;
    if (drop == oldest.Live()) {
        fBytes -= oldest.LiveBytes();
        fBatches.pop_front();
        return;
    }
    size_t before = oldest.LiveBytes();
    oldest.dropped += drop;
    fBytes -= before - oldest.LiveBytes();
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
    // The cursor stands at the start of what is left of a batch: it moves by whole batches,
    // and one whose oldest rows went has left it behind fFirst.
    uint64_t at = fFirst;
    size_t index = 0;
    while (index < fBatches.size() && at < cursor->next) at += fBatches[index++].Live();
    size_t bytes = 2;
    size_t last = index;
    size_t rows = 0;
    while (last < fBatches.size() && (rows == 0 || rows + fBatches[last].Live() <= maxRows)) {
        rows += fBatches[last].Live();
        bytes += fBatches[last].LiveBytes() + 1;
        last++;
    }
    if (rows > 0) {
        chunk->rows.reserve(bytes);
        chunk->rows += '[';
        for (size_t i = index; i < last; i++) {
            if (i > index) chunk->rows += ',';
            const Batch& batch = fBatches[i];
            chunk->rows.append(batch.rows, batch.starts[batch.dropped], std::string::npos);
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
