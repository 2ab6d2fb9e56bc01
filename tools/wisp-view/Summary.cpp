// The closing summary.
#include "Summary.h"

#include <inttypes.h>

namespace wisp_view {

void Summary::Print(FILE* out, const LossTracker& losses, const wisp_port_stats* port,
                    const std::map<int32_t, uint64_t>* exactLost) const {
    std::map<int32_t, TeamCounts> perTeam = losses.PerTeam();
    uint64_t totalLost = losses.TotalLost();
    if (exactLost != nullptr) {
        // The writers' own count replaces the gaps for every team that has one (a team whose
        // every trace was dropped is a team of the summary too); the gaps remain for the
        // others, such as writers that could only use the port's socket.
        for (const auto& [team, lost] : *exactLost) perTeam[team].lost = lost;
        totalLost = 0;
        for (const auto& [team, counts] : perTeam) totalLost += counts.lost;
    }
    fprintf(out,
            "wisp-view: %" PRIu64 " traces received, %" PRIu64 " lost, %" PRIu64 " malformed\n",
            fTraces, totalLost, fMalformed);
    for (const auto& [category, count] : fPerCategory) {
        fprintf(out, "  category %" PRId32 ": %" PRIu64 "\n", category, count);
    }
    for (const auto& [team, counts] : perTeam) {
        fprintf(out, "  team %" PRId32 ": %" PRIu64 " received, %" PRIu64 " lost\n", team,
                counts.received, counts.lost);
    }
    if (port != nullptr && (port->dropped != 0 || port->abandoned != 0)) {
        fprintf(out,
                "  on the port: %" PRId64 " dropped (the port was full), %" PRId64
                " abandoned (its writer died mid-message)\n",
                port->dropped, port->abandoned);
    }
}

}  // namespace wisp_view
