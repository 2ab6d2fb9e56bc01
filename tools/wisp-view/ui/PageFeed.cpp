// The page's bounded feed of rows and counts.
#include "ui/PageFeed.h"

#include <string.h>

#include <algorithm>

namespace wisp_view {

namespace {
size_t SameSize(size_t size) { return size; }
char* Copy(const char* row, size_t size, char* out) {
    memcpy(out, row, size);
    return out + size;
}
}  // namespace

const PageFeed::RowFormat PageFeed::kJsonRows = {&SameSize, &Copy};

void PageFeed::Append(std::string rows, std::vector<uint32_t> starts) {
    if (starts.empty()) return;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fBytes += rows.size();
        fRowCount += starts.size();
        fBatches.push_back(
            Batch{std::make_shared<const Rows>(Rows{std::move(rows), std::move(starts)})});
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
    chunk->rowCount = 0;
    chunk->skipped = 0;
    chunk->counts.clear();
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
    std::vector<std::pair<std::shared_ptr<const Rows>, size_t>> taken;
    size_t rows = 0;
    for (size_t i = index;
         i < fBatches.size() && (rows == 0 || rows + fBatches[i].Live() <= maxRows); i++) {
        rows += fBatches[i].Live();
        taken.emplace_back(fBatches[i].rows, fBatches[i].dropped);
    }
    cursor->next += rows;
    chunk->rowCount = rows;
    if (cursor->countsVersion != fVersion) {
        chunk->counts = fCounts;
        cursor->countsVersion = fVersion;
    }
    lock.unlock();  // the viewer's thread appends meanwhile
    if (rows > 0) WriteJson(taken, &chunk->rows);
    return true;
}

void PageFeed::WriteJson(const std::vector<std::pair<std::shared_ptr<const Rows>, size_t>>& batches,
                         std::string* out) const {
    // The buffer grows by doubling, so that its bytes are cleared about once, not once per
    // row at the worst case's size; it starts at about what rows of plain text take.
    size_t used = out->size();
    size_t kept = 0;
    for (const auto& [rows, first] : batches) kept += rows->bytes.size() - rows->starts[first];
    out->resize(used + 2 * kept + 64);
    auto room = [&](size_t size) {
        if (used + size > out->size()) out->resize(std::max(2 * out->size(), used + size));
        return &(*out)[used];
    };
    *room(1) = '[';
    used++;
    bool firstRow = true;
    for (const auto& [rows, first] : batches) {
        for (size_t row = first; row < rows->Count(); row++) {
            size_t start = rows->starts[row];
            size_t size = rows->End(row) - start;
            char* at = room(fFormat.maxSize(size) + 1);
            if (!firstRow) *at++ = ',';
            firstRow = false;
            at = fFormat.write(rows->bytes.data() + start, size, at);
            used = static_cast<size_t>(at - out->data());
        }
    }
    *room(1) = ']';
    out->resize(used + 1);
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
