// The port's counters in a recording: PortStatsFrame, then one TeamDropsEntry per team.
#include "PortStatsFrame.h"

#include <string.h>

namespace wisp_view {

// The structs are copied as they lie in memory, so reader and writer must agree on their layout.
// The head's team count comes from the same map as the entries, which the reader's size check
// relies on.
std::string PortStatsBytes(const PortFigures& port) {
    PortStatsFrame head{port.stats.dropped, port.stats.abandoned,
                        port.hasTeamDrops ? kHasTeamDrops : 0u,
                        static_cast<uint32_t>(port.teamDrops.size())};
    std::string bytes(reinterpret_cast<const char*>(&head), sizeof(head));
    for (const auto& [team, dropped] : port.teamDrops) {
        TeamDropsEntry entry{team, 0, static_cast<int64_t>(dropped)};
        bytes.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
    }
    return bytes;
}

bool ReadPortStatsFrame(const Frame& frame, PortFigures* port) {
    PortStatsFrame head;
    if (frame.size < sizeof(head)) return false;
    memcpy(&head, frame.data, sizeof(head));
    // The size must match exactly: a head that says 3 teams needs 3 entries after it, no more and
    // no fewer. Until this holds, *port is left untouched.
    if (frame.size != sizeof(head) + static_cast<size_t>(head.teams) * sizeof(TeamDropsEntry)) {
        return false;
    }
    *port = PortFigures();
    port->stats.dropped = head.dropped;
    port->stats.abandoned = head.abandoned;
    // One flag in the frame sets both has_ring and hasTeamDrops.
    port->stats.has_ring = (head.flags & kHasTeamDrops) != 0;
    port->hasTeamDrops = (head.flags & kHasTeamDrops) != 0;
    for (uint32_t i = 0; i < head.teams; i++) {
        TeamDropsEntry entry;
        // Copied out because the frame's bytes need not be aligned for the struct.
        memcpy(&entry, frame.data + sizeof(head) + i * sizeof(entry), sizeof(entry));
        // Repeated teams add up: 10 and 4 give 14.
        port->teamDrops[entry.team] += static_cast<uint64_t>(entry.dropped);
    }
    return true;
}

}  // namespace wisp_view
