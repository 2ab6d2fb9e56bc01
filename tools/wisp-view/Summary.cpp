// The closing summary, as text and as JSON.
#include "Summary.h"

#include <inttypes.h>

#include "core/JsonText.h"

namespace wisp_view {

void Summary::CountMalformed(const int32_t* team) {
    fMalformed++;
    if (team == nullptr) return;
    auto found = fMalformedPerTeam.find(*team);
    if (found != fMalformedPerTeam.end()) {
        found->second++;
    } else if (fMalformedPerTeam.size() < kMaxMalformedTeams) {
        fMalformedPerTeam[*team] = 1;
    } else {
        fMalformedOfOthers++;
    }
}

SummaryFigures Summary::Figures(const LossTracker& losses, const wisp_port_stats* port) const {
    SummaryFigures figures;
    figures.received = fTraces;
    figures.lost = losses.TotalLost();
    figures.malformed = fMalformed;
    figures.perCategory = fPerCategory;
    figures.teams = losses.PerTeam();
    for (const auto& [team, count] : fMalformedPerTeam) figures.teams[team].malformed = count;
    figures.evicted = losses.Evicted();
    figures.evicted.counts.malformed = fMalformedOfOthers;
    if (port != nullptr) {
        figures.hasPort = true;
        figures.port = *port;
    }
    return figures;
}

void PrintSummary(FILE* out, const SummaryFigures& figures, const CategoryNames& names) {
    fprintf(out,
            "wisp-view: %" PRIu64 " traces received, %" PRIu64 " lost, %" PRIu64 " malformed\n",
            figures.received, figures.lost, figures.malformed);
    for (int category = 0; category < wisp::kCategoryCount; category++) {
        uint64_t count = figures.perCategory[static_cast<size_t>(category)];
        if (count == 0) continue;
        fprintf(out, "  %s: %" PRIu64 "\n", names.Heading(category).c_str(), count);
    }
    for (const auto& [team, counts] : figures.teams) {
        if (counts.received == 0 && counts.lost == 0) continue;  // malformed messages only
        fprintf(out, "  team %" PRId32 ": %" PRIu64 " received, %" PRIu64 " lost\n", team,
                counts.received, counts.lost);
    }
    if (figures.evicted.teams > 0) {
        fprintf(out,
                "  %" PRIu64 " other teams, evicted while idle: %" PRIu64 " received, %" PRIu64
                " lost\n",
                figures.evicted.teams, figures.evicted.counts.received,
                figures.evicted.counts.lost);
    }
    if (figures.hasPort && (figures.port.dropped != 0 || figures.port.abandoned != 0)) {
        fprintf(out,
                "  on the port: %" PRId64 " dropped (the port was full), %" PRId64
                " abandoned (its writer died mid-message)\n",
                figures.port.dropped, figures.port.abandoned);
    }
}

namespace {

void AppendCounts(std::string& out, const TeamCounts& counts) {
    out += "\"received\":" + std::to_string(counts.received);
    out += ",\"lost\":" + std::to_string(counts.lost);
    out += ",\"malformed\":" + std::to_string(counts.malformed);
}

}  // namespace

std::string SummaryJson(const SummaryFigures& figures, const CategoryNames& names) {
    std::string out = "{\"kind\":\"summary\"";
    out += ",\"received\":" + std::to_string(figures.received);
    out += ",\"lost\":" + std::to_string(figures.lost);
    out += ",\"malformed\":" + std::to_string(figures.malformed);
    out += ",\"categories\":[";
    bool first = true;
    for (int category = 0; category < wisp::kCategoryCount; category++) {
        uint64_t count = figures.perCategory[static_cast<size_t>(category)];
        if (count == 0) continue;
        out += first ? "" : ",";
        first = false;
        out += "{\"category\":" + std::to_string(category) + ",\"category_name\":";
        AppendJsonString(out, names.Label(category));
        out += ",\"received\":" + std::to_string(count) + "}";
    }
    out += "],\"teams\":[";
    first = true;
    for (const auto& [team, counts] : figures.teams) {
        out += first ? "" : ",";
        first = false;
        out += "{\"team\":" + std::to_string(team) + ",";
        AppendCounts(out, counts);
        out += "}";
    }
    out += "],\"evicted_teams\":{\"teams\":" + std::to_string(figures.evicted.teams) + ",";
    AppendCounts(out, figures.evicted.counts);
    out += "}";
    if (figures.hasPort) {
        out += ",\"port\":{\"dropped\":" + std::to_string(figures.port.dropped) +
               ",\"abandoned\":" + std::to_string(figures.port.abandoned) + "}";
    }
    out += "}\n";
    return out;
}

}  // namespace wisp_view
