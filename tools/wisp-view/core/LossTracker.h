// Lost traces: every team numbers the traces it sends 1, 2, 3... without gaps, so a number that
// never arrives is a trace that was lost on the way (a full port).
//
// Threads of one team draw their numbers before they write, so their messages may arrive a
// little out of order. A gap is therefore held open until it cannot be reordering any more:
// when the team has sent kReorderWindow numbers past it, or when the port has run empty and the
// gap is older than the settle time the caller gives to Settle.
#ifndef WISP_VIEW_LOSS_TRACKER_H
#define WISP_VIEW_LOSS_TRACKER_H

#include <stdint.h>

#include <deque>
#include <map>
#include <vector>

namespace wisp_view {

struct LossReport {
    int32_t team;
    uint32_t lost;
};

class LossTracker {
public:
    static constexpr uint32_t kReorderWindow = 1024;

    // Accounts for one received trace; now is the viewer's clock in microseconds. Returns the
    // number of traces of this team that are now known to be lost (0 mostly).
    uint32_t Receive(int32_t team, int32_t sequence, int64_t now);

    // Declares the gaps that have stayed open since before now - minAge lost.
    std::vector<LossReport> Settle(int64_t now, int64_t minAge);

    uint64_t TotalLost() const { return fTotalLost; }
    // The lost traces of each team that lost any.
    std::map<int32_t, uint64_t> LostPerTeam() const;

private:
    struct Team {
        uint32_t next = 0;          // the lowest number neither received nor declared lost
        std::deque<bool> received;  // received[i]: next + i has arrived (received[0] is false)
        int64_t gapSince = 0;       // when the oldest open gap was seen
        uint64_t lost = 0;
    };

    // Moves the team's next expected number on by count, declaring the numbers among them
    // that have not arrived lost; returns how many they were.
    uint32_t Advance(Team& team, uint32_t count, int64_t now);
    // Moves past the numbers at the front that have arrived.
    void SkipReceived(Team& team, int64_t now);

    std::map<int32_t, Team> fTeams;
    uint64_t fTotalLost = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_LOSS_TRACKER_H
