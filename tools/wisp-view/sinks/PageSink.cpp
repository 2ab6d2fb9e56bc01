// Rows and counts for the page.
#include "sinks/PageSink.h"

#include "core/PageRow.h"
#include "sinks/AppendNumber.h"

namespace wisp_view {

namespace {

// A batch goes to the feed at this size or age: under a steady stream the port never runs
// empty and Flush never comes.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr auto kBatchAge = std::chrono::milliseconds(50);
// What a small trace takes in a batch, to guess how many a batch holds.
constexpr size_t kSmallRow = 64;
constexpr auto kPortReadInterval = std::chrono::milliseconds(250);

}  // namespace

const PageFeed::RowFormat PageSink::kRowFormat = {&MaxPageRowJsonSize, &WritePageRowJson};

void PageSink::WriteTrace(const Trace& trace) {
    if (fStarts.empty()) {
        // Room for a whole batch at once, made once: growing by doubling would copy it again
        // and again, and growing row by row would clear each row's bytes first in a call.
        fBatch.resize(kBatchBytes + kBatchBytes / 8);
        fStarts.reserve(kBatchBytes / kSmallRow);
    }
    size_t size = PageRowSize(trace);
    if (fUsed + size > fBatch.size()) fBatch.resize(fUsed + size);  // a large trace
    fStarts.push_back(static_cast<uint32_t>(fUsed));
    WritePageRow(&fBatch[fUsed], trace);
    fUsed += size;
    const wisp::FingerPrint& record = trace.record;
    if (fLastTeamCounts == nullptr || record.team != fLastTeam) {
        fLastTeam = record.team;
        fLastTeamCounts = &fTeams[record.team];
    }
    fLastTeamCounts->received++;
    fReceived++;
    if (fUsed >= kBatchBytes || ((fStarts.size() & 255) == 0 &&
                                 std::chrono::steady_clock::now() - fLastHandOver >= kBatchAge)) {
        Publish();
    }
}

void PageSink::Flush() {
    if (std::chrono::steady_clock::now() - fLastHandOver >= kBatchAge) {
        Publish();
    } else {
        PublishCounts();
    }
}

void PageSink::WriteLoss(int32_t team, uint32_t lost) { fTeams[team].lost += lost; }

void PageSink::WriteMalformed(const MalformedMessage&) { fMalformed++; }

void PageSink::HandOver() {
    fLastHandOver = std::chrono::steady_clock::now();
    if (fStarts.empty()) return;
    // The feed keeps what the batch holds: a batch that a quiet port handed over early gives
    // back the room it did not use.
    fBatch.resize(fUsed);
    fUsed = 0;
    if (fBatch.size() < fBatch.capacity() / 4 * 3) fBatch.shrink_to_fit();
    if (fStarts.size() < fStarts.capacity() / 2) fStarts.shrink_to_fit();
    fFeed.Append(std::move(fBatch), std::move(fStarts));
    fBatch = std::string();
    fStarts = std::vector<uint32_t>();
}

void PageSink::Publish() {
    HandOver();
    PublishCounts();
}

void PageSink::PublishCounts() {
    auto now = std::chrono::steady_clock::now();
    if (fPortCounters && now - fLastPortRead >= kPortReadInterval) {
        fLastPortRead = now;
        PortCounts counts;
        if (fPortCounters(&counts)) fPort = std::move(counts);
    }
    fFeed.SetCounts(CountsJson());
}

std::string PageSink::CountsJson() const {
    std::string json = "{\"received\":";
    AppendNumber(json, static_cast<int64_t>(fReceived));
    json += ",\"malformed\":";
    AppendNumber(json, static_cast<int64_t>(fMalformed));
    json += ",\"dropped\":";
    AppendNumber(json, fPort.dropped);
    json += ",\"abandoned\":";
    AppendNumber(json, fPort.abandoned);
    json += ",\"teams\":[";
    bool first = true;
    for (const auto& [team, counts] : fTeams) {
        if (!first) json += ',';
        first = false;
        auto drops = fPort.teamDrops.find(team);
        int64_t dropped = drops == fPort.teamDrops.end() ? 0 : drops->second;
        json += '[';
        for (int64_t value : {static_cast<int64_t>(team), static_cast<int64_t>(counts.received),
                              static_cast<int64_t>(counts.lost), dropped}) {
            AppendNumber(json, value);
            json += ',';
        }
        json.back() = ']';
    }
    return json + "]}";
}

}  // namespace wisp_view
