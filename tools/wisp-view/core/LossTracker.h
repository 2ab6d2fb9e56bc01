// Lost traces: every team numbers the traces it sends 1, 2, 3... without gaps, so a number that
// never arrives is a trace that was lost on the way (a full port).
//
// Threads of one team draw their numbers before they write, so their messages may arrive a
// little out of order. A gap is therefore held open until it cannot be reordering any more:
// when the team has sent kReorderWindow numbers past it, or when the port has run empty and the
// gap is older than the settle time the caller gives to Settle. A thread that was preempted
// between drawing its number and writing can still arrive after that: its trace is then taken
// off the loss again, so that received + lost is exactly what the team sent (up to its last
// trace that arrived).
//
// Any process of the user can send records with any team id, so the teams kept are bounded:
// beyond kMaxTeams, the team heard from least recently is evicted, its open gaps declared
// lost, and its counts added to the evicted teams' totals, so that the totals stay exact.
#ifndef WISP_VIEW_LOSS_TRACKER_H
#define WISP_VIEW_LOSS_TRACKER_H

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <list>
#include <map>
#include <vector>

namespace wisp_view {

struct LossReport {
    int32_t team;
    uint32_t lost;
};

struct TeamCounts {
    uint64_t received = 0;
    uint64_t lost = 0;
    uint64_t malformed = 0;  // filled in by the summary, which counts them

    bool operator==(const TeamCounts& other) const {
        return received == other.received && lost == other.lost && malformed == other.malformed;
    }
};

class LossTracker {
public:
    static constexpr uint32_t kReorderWindow = 1024;
    // How many runs of lost numbers a team remembers, so that a late trace can be taken off
    // the loss; a trace later than that many gaps stays counted as lost (and received).
    static constexpr size_t kRememberedRuns = 4096;
    // The teams whose numbers are followed at once (about 1.3 KiB each while they lose
    // nothing).
    static constexpr size_t kMaxTeams = 4096;

    struct EvictedTeams {
        uint64_t teams = 0;  // evictions: a team that comes back and is evicted again counts twice
        TeamCounts counts;
    };

    // Accounts for one received trace; now is the viewer's clock in microseconds. Returns the
    // number of traces of this team that are now known to be lost (0 mostly).
    uint32_t Receive(int32_t team, int32_t sequence, int64_t now);

    // Declares the gaps that have stayed open since before now - minAge lost.
    std::vector<LossReport> Settle(int64_t now, int64_t minAge);

    uint64_t TotalLost() const { return fTotalLost; }
    // The lost traces of each team that lost any.
    std::map<int32_t, uint64_t> LostPerTeam() const;
    // The received and lost traces of every team kept.
    std::map<int32_t, TeamCounts> PerTeam() const;
    // What the teams evicted to make room had received and lost.
    const EvictedTeams& Evicted() const { return fEvicted; }
    // The losses declared by evictions since the last call (they are not in Receive's result).
    std::vector<LossReport> TakeEvictionLosses();

private:
    // The numbers first, first + 1, ... first + count - 1, declared lost.
    struct LostRun {
        uint32_t first;
        uint32_t count;
    };

    struct Team {
        uint32_t next = 0;          // the lowest number neither received nor declared lost
        std::deque<bool> received;  // received[i]: next + i has arrived (received[0] is false)
        int64_t gapSince = 0;       // when the oldest open gap was seen
        TeamCounts counts;
        std::deque<LostRun> lostRuns;          // oldest first, at most kRememberedRuns
        std::list<int32_t>::iterator recency;  // its place in fRecency
    };

    // Counts the trace when it is the team's next number and no gap is open: the usual case.
    static bool TakeNext(Team& team, int32_t sequence);
    // Makes the team the most recent one, the one whose next trace Receive counts first.
    void Remember(int32_t teamId, Team& team);
    // Makes room for one more team.
    void EvictLeastRecent(int64_t now);

    // Moves the team's next expected number on by count, declaring the numbers among them
    // that have not arrived lost; returns how many they were.
    uint32_t Advance(Team& team, uint32_t count, int64_t now);
    // Declares count numbers from first on lost.
    void DeclareLost(Team& team, uint32_t first, uint32_t count);
    // Takes a number that was declared lost off the loss; false when it was not among them.
    bool TakeBack(Team& team, uint32_t number);
    // Moves past the numbers at the front that have arrived.
    void SkipReceived(Team& team, int64_t now);

    std::map<int32_t, Team> fTeams;
    std::list<int32_t> fRecency;  // the teams kept, least recently heard from first
    // The team heard from last (the back of fRecency); its map node stays where it is.
    Team* fLastTeam = nullptr;
    int32_t fLastTeamId = 0;
    EvictedTeams fEvicted;
    std::vector<LossReport> fEvictionLosses;
    uint64_t fTotalLost = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_LOSS_TRACKER_H
