// Rows and counts for the page.
#include "sinks/PageSink.h"

#include <string.h>

#include <charconv>

#include "core/JsonText.h"

namespace wisp_view {

namespace {

// A batch goes to the sink's thread at this size or age: under a steady stream the port never
// runs empty and Flush never comes.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr auto kBatchAge = std::chrono::milliseconds(50);
// What may wait for the sink's thread; more is skipped.
constexpr size_t kMaxQueuedBytes = 64u << 20;
constexpr auto kPortReadInterval = std::chrono::milliseconds(250);

// A trace in a batch: the record, then each text as its length and bytes.
void AppendText(std::string& batch, const std::string& text) {
    uint32_t length = static_cast<uint32_t>(text.size());
    batch.append(reinterpret_cast<const char*>(&length), sizeof(length));
    batch.append(text);
}

// Reads back what AppendText wrote; the batch is the sink's own, so it is well formed.
const char* TakeText(const char* at, const char** text, uint32_t* length) {
    memcpy(length, at, sizeof(*length));
    *text = at + sizeof(*length);
    return *text + *length;
}

void AppendNumber(std::string& out, int64_t value) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof(digits) - 1, value).ptr;
    *end++ = ',';
    out.append(digits, static_cast<size_t>(end - digits));
}

void AppendJsonText(std::string& out, const char* text, uint32_t length, bool last) {
    AppendJsonString(out, text, length);
    if (!last) out += ',';
}

}  // namespace

PageSink::PageSink(PageFeed& feed) : fFeed(feed) {
    fThread = std::thread([this] { MakeRows(); });
}

PageSink::~PageSink() {
    {
        std::lock_guard<std::mutex> lock(fLock);
        fStop = true;
    }
    fWake.notify_all();
    fThread.join();
}

void PageSink::WriteTrace(const Trace& trace) {
    const wisp::FingerPrint& record = trace.record;
    fBatch.append(reinterpret_cast<const char*>(&record), sizeof(record));
    AppendText(fBatch, trace.file);
    AppendText(fBatch, trace.method);
    AppendText(fBatch, trace.description);
    AppendText(fBatch, trace.details);
    fBatchTraces++;
    if (fLastTeamCounts == nullptr || record.team != fLastTeam) {
        fLastTeam = record.team;
        fLastTeamCounts = &fTeams[record.team];
    }
    fLastTeamCounts->received++;
    fReceived++;
    if (fBatch.size() >= kBatchBytes ||
        ((fBatchTraces & 255) == 0 &&
         std::chrono::steady_clock::now() - fLastHandOver >= kBatchAge)) {
        Publish();
    }
}

void PageSink::WriteLoss(int32_t team, uint32_t lost) { fTeams[team].lost += lost; }

void PageSink::WriteMalformed(const MalformedMessage&) { fMalformed++; }

void PageSink::HandOver() {
    fLastHandOver = std::chrono::steady_clock::now();
    if (fBatchTraces == 0) return;
    std::string spare;
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fQueuedBytes + fBatch.size() > kMaxQueuedBytes) {
            fSkipped += fBatchTraces;
            fBatch.clear();
        } else {
            fQueuedBytes += fBatch.size();
            fQueue.emplace_back(std::move(fBatch), fBatchTraces);
            if (!fSpare.empty()) {
                spare = std::move(fSpare.back());
                fSpare.pop_back();
            }
        }
    }
    fWake.notify_one();
    if (fBatch.empty() && spare.capacity() > 0) fBatch = std::move(spare);
    fBatch.clear();
    fBatchTraces = 0;
}

void PageSink::Publish() {
    HandOver();
    auto now = std::chrono::steady_clock::now();
    if (fPortCounters && now - fLastPortRead >= kPortReadInterval) {
        fLastPortRead = now;
        PortCounts counts;
        if (fPortCounters(&counts)) fPort = std::move(counts);
    }
    fFeed.SetCounts(CountsJson());
}

void PageSink::Finish() {
    Publish();
    std::unique_lock<std::mutex> lock(fLock);
    fIdle.wait(lock, [&] { return fQueue.empty() && !fBusy; });
}

void PageSink::MakeRows() {
    for (;;) {
        std::string batch;
        size_t count = 0;
        {
            std::unique_lock<std::mutex> lock(fLock);
            fBusy = false;
            fIdle.notify_all();
            fWake.wait(lock, [&] { return fStop || !fQueue.empty(); });
            if (fQueue.empty()) return;  // stopping
            batch = std::move(fQueue.front().first);
            count = fQueue.front().second;
            fQueue.pop_front();
            fQueuedBytes -= batch.size();
            fBusy = true;
        }
        std::string rows;
        std::vector<uint32_t> starts;
        starts.reserve(count);
        rows.reserve(batch.size() + batch.size() / 4);
        const char* at = batch.data();
        const char* end = at + batch.size();
        while (at < end) {
            wisp::FingerPrint record;
            memcpy(&record, at, sizeof(record));
            at += sizeof(record);
            const char* texts[4];
            uint32_t lengths[4];
            for (int i = 0; i < 4; i++) at = TakeText(at, &texts[i], &lengths[i]);
            std::string& row = rows;
            if (!row.empty()) row += ',';
            starts.push_back(static_cast<uint32_t>(row.size()));
            row += '[';
            AppendNumber(row, record.sequence);
            AppendNumber(row, record.time);
            AppendNumber(row, record.team);
            AppendNumber(row, record.thread);
            AppendNumber(row, record.category);
            AppendNumber(row, record.event);
            AppendJsonText(row, texts[0], lengths[0], false);
            AppendNumber(row, record.line);
            AppendJsonText(row, texts[1], lengths[1], false);
            AppendJsonText(row, texts[2], lengths[2], false);
            AppendJsonText(row, texts[3], lengths[3], true);
            row += ']';
        }
        fFeed.Append(std::move(rows), std::move(starts));
        batch.clear();
        std::lock_guard<std::mutex> lock(fLock);
        if (fSpare.size() < 4) fSpare.push_back(std::move(batch));
    }
}

std::string PageSink::CountsJson() const {
    uint64_t skipped;
    {
        std::lock_guard<std::mutex> lock(fLock);
        skipped = fSkipped;
    }
    std::string json = "{\"received\":" + std::to_string(fReceived) +
                       ",\"malformed\":" + std::to_string(fMalformed) +
                       ",\"dropped\":" + std::to_string(fPort.dropped) +
                       ",\"abandoned\":" + std::to_string(fPort.abandoned) +
                       ",\"skipped\":" + std::to_string(skipped) + ",\"teams\":[";
    bool first = true;
    for (const auto& [team, counts] : fTeams) {
        if (!first) json += ',';
        first = false;
        auto drops = fPort.teamDrops.find(team);
        int64_t dropped = drops == fPort.teamDrops.end() ? 0 : drops->second;
        json += '[' + std::to_string(team) + ',' + std::to_string(counts.received) + ',' +
                std::to_string(counts.lost) + ',' + std::to_string(dropped) + ']';
    }
    return json + "]}";
}

}  // namespace wisp_view
