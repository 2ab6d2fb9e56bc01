// The closing summary, as text and as JSON.
#include "Summary.h"

#include <inttypes.h>

#include "core/JsonText.h"

namespace wisp_view {

// Counts the message in the total first, even when its sender is unknown. The per-team counts and
// the count of others may therefore add up to less than the total.
void Summary::CountMalformed(const int32_t* team) {
    fMalformed++;
    if (team == nullptr) return;
    auto found = fMalformedPerTeam.find(*team);
    if (found != fMalformedPerTeam.end()) {
        found->second++;
    } else if (fMalformedPerTeam.size() < kMaxMalformedTeams) {
        // The cap bounds the map however many team ids turn up. A team already in it goes on being
        // counted by itself after the map is full; only new teams fall through to the shared
        // count.
        fMalformedPerTeam[*team] = 1;
    } else {
        fMalformedOfOthers++;
    }
}

// Merges the tracker's counts, the malformed counts and the port's counters into one row per team.
// The order matters: lost starts as the gaps, the port's count may then replace it, and the total
// is summed last.
SummaryFigures Summary::Figures(const LossTracker& losses, const PortFigures* port) const {
    SummaryFigures figures;
    figures.received = fTraces;
    figures.malformed = fMalformed;
    figures.perCategory = fPerCategory;
    for (const auto& [team, counts] : losses.PerTeam()) {
        TeamFigures& row = figures.teams[team];
        row.received = counts.received;
        row.gaps = counts.lost;
        row.lost = counts.lost;
    }
    // Indexing creates a row for a team that sent nothing but malformed messages, with its other
    // figures at 0.
    for (const auto& [team, count] : fMalformedPerTeam) figures.teams[team].malformed = count;
    figures.evicted = losses.Evicted();
    // Set on the copy taken just above; before that assignment it would be overwritten.
    figures.evicted.counts.malformed = fMalformedOfOthers;
    if (port != nullptr) {
        figures.hasPort = true;
        figures.port = *port;
        // The writers' own count replaces the gaps for every team that has one (a team whose
        // every trace was dropped is a team of the summary too); the gaps remain for the
        // others, such as writers that could only use the port's socket.
        for (const auto& [team, dropped] : port->teamDrops) {
            TeamFigures& row = figures.teams[team];
            row.dropped = dropped;
            // Replaces rather than adds, since both figures can describe the same missing traces.
            // With 3 gaps and 5 dropped, lost becomes 5 while gaps stays 3 for the JSON output.
            row.lost = dropped;
        }
    }
    // Starts from the evicted teams, which have no row of their own. With 2 lost by evicted teams,
    // one team at 5 by the port's count and another at 1 by its gaps, the total is 8.
    figures.lost = figures.evicted.counts.lost;
    for (const auto& [team, row] : figures.teams) figures.lost += row.lost;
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
        // Such a team is left out of the text only: its messages are in the malformed total above,
        // and its row still appears in the JSON.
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
    if (figures.hasPort && (figures.port.stats.dropped != 0 || figures.port.stats.abandoned != 0)) {
        fprintf(out,
                "  on the port: %" PRId64 " dropped (the port was full), %" PRId64
                " abandoned (its writer died mid-message)\n",
                figures.port.stats.dropped, figures.port.stats.abandoned);
    }
}

namespace {

// Writes members without braces or a leading comma, so the caller can put its own members in front
// within the same object.
void AppendCounts(std::string& out, const TeamCounts& counts) {
    out += "\"received\":" + std::to_string(counts.received);
    out += ",\"lost\":" + std::to_string(counts.lost);
    out += ",\"malformed\":" + std::to_string(counts.malformed);
}

// The same fragment for a single team, with dropped and gaps beside lost so that a reader can see
// which of the two lost was taken from.
void AppendTeam(std::string& out, const TeamFigures& row) {
    out += "\"received\":" + std::to_string(row.received);
    out += ",\"lost\":" + std::to_string(row.lost);
    out += ",\"dropped\":" + std::to_string(row.dropped);
    out += ",\"gaps\":" + std::to_string(row.gaps);
    out += ",\"malformed\":" + std::to_string(row.malformed);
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
        // The flag, not the index, decides the comma because empty categories are skipped: if only
        // 3 and 5 have counts, 3 is written without a comma and 5 with one.
        out += first ? "" : ",";
        first = false;
        out += "{\"category\":" + std::to_string(category) + ",\"category_name\":";
        AppendJsonString(out, names.Label(category));
        out += ",\"received\":" + std::to_string(count) + "}";
    }
    out += "],\"teams\":[";
    // Reset for the second array, whose first team must not follow a comma.
    first = true;
    for (const auto& [team, counts] : figures.teams) {
        out += first ? "" : ",";
        first = false;
        out += "{\"team\":" + std::to_string(team) + ",";
        AppendTeam(out, counts);
        out += "}";
    }
    out += "],\"evicted_teams\":{\"teams\":" + std::to_string(figures.evicted.teams) + ",";
    AppendCounts(out, figures.evicted.counts);
    out += "}";
    // The port object is absent when the counters were not available, which differs from counters
    // that are 0. When exact_team_drops is false, the teams' lost figures rest on gaps alone.
    if (figures.hasPort) {
        out += ",\"port\":{\"dropped\":" + std::to_string(figures.port.stats.dropped) +
               ",\"abandoned\":" + std::to_string(figures.port.stats.abandoned) +
               ",\"exact_team_drops\":" + (figures.port.hasTeamDrops ? "true" : "false") + "}";
    }
    out += "}\n";
    return out;
}

}  // namespace wisp_view
