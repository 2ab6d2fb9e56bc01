// Rows and counts for the page.
#include "sinks/PageSink.h"

#include "core/JsonText.h"

namespace wisp_view {

namespace {

constexpr size_t kBatchRows = 2048;
constexpr auto kBatchAge = std::chrono::milliseconds(50);
constexpr auto kPortReadInterval = std::chrono::milliseconds(250);

void AppendNumber(std::string& out, int64_t value) {
    out += std::to_string(value);
    out += ',';
}

void AppendText(std::string& out, const std::string& text) {
    AppendJsonString(out, text);
    out += ',';
}

}  // namespace

void PageSink::WriteTrace(const Trace& trace) {
    const wisp::FingerPrint& record = trace.record;
    std::string row;
    row.reserve(64 + trace.file.size() + trace.method.size() + trace.description.size() +
                trace.details.size());
    row += '[';
    AppendNumber(row, record.sequence);
    AppendNumber(row, record.time);
    AppendNumber(row, record.team);
    AppendNumber(row, record.thread);
    AppendNumber(row, record.category);
    AppendNumber(row, record.event);
    AppendText(row, trace.file);
    AppendNumber(row, record.line);
    AppendText(row, trace.method);
    AppendText(row, trace.description);
    AppendJsonString(row, trace.details);
    row += ']';
    fPending.push_back(std::move(row));
    fTeams[record.team].received++;
    fReceived++;
    // Under a steady stream the port never runs empty and Flush never comes: publish by age.
    if (fPending.size() >= kBatchRows ||
        ((fPending.size() & 255) == 0 &&
         std::chrono::steady_clock::now() - fLastPublish >= kBatchAge)) {
        Publish();
    }
}

void PageSink::WriteLoss(int32_t team, uint32_t lost) { fTeams[team].lost += lost; }

void PageSink::WriteMalformed(const MalformedMessage&) { fMalformed++; }

void PageSink::Publish() {
    auto now = std::chrono::steady_clock::now();
    fLastPublish = now;
    fFeed.Append(fPending);
    if (fPortCounters && now - fLastPortRead >= kPortReadInterval) {
        fLastPortRead = now;
        PortCounts counts;
        if (fPortCounters(&counts)) fPort = std::move(counts);
    }
    fFeed.SetCounts(CountsJson());
}

std::string PageSink::CountsJson() const {
    std::string json = "{\"received\":" + std::to_string(fReceived) +
                       ",\"malformed\":" + std::to_string(fMalformed) +
                       ",\"dropped\":" + std::to_string(fPort.dropped) +
                       ",\"abandoned\":" + std::to_string(fPort.abandoned) + ",\"teams\":[";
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
