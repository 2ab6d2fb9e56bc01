// The closing summary.
#include "Summary.h"

#include <inttypes.h>

namespace wisp_view {

void Summary::Print(FILE* out, const LossTracker& losses, const wisp_port_stats* port) const {
    fprintf(out,
            "wisp-view: %" PRIu64 " traces received, %" PRIu64 " lost, %" PRIu64 " malformed\n",
            fTraces, losses.TotalLost(), fMalformed);
    for (const auto& [category, count] : fPerCategory) {
        fprintf(out, "  category %" PRId32 ": %" PRIu64 "\n", category, count);
    }
    for (const auto& [team, counts] : losses.PerTeam()) {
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
