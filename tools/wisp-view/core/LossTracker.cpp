// Sequence bookkeeping per team. The numbers are 32-bit and wrap, so they are compared by
// their unsigned distance from the next expected one.
#include "core/LossTracker.h"

#include <stddef.h>

namespace wisp_view {

namespace {
// A number that lies behind the expected one is a late trace, unless it is too far behind for
// reordering: then the team id has come back with a new process, whose numbers start at 1.
constexpr uint32_t kRestartDistance = 1u << 20;

// For a number behind the expected one that was not declared lost (so it has arrived before).
bool IsRestart(uint32_t number, uint32_t behind) {
    return number <= LossTracker::kReorderWindow && behind > LossTracker::kReorderWindow;
}
}  // namespace

uint32_t LossTracker::Receive(int32_t teamId, int32_t sequence, int64_t now) {
    // Nearly every trace is its team's next number, and mostly of the team heard from last:
    // it is counted without touching the window of numbers (and then without a lookup).
    if (fLastTeam != nullptr && fLastTeamId == teamId && TakeNext(*fLastTeam, sequence)) {
        return 0;
    }
    auto found = fTeams.find(teamId);
    if (found == fTeams.end()) {
        if (fTeams.size() >= kMaxTeams) EvictLeastRecent(now);
        found = fTeams.try_emplace(teamId).first;
        Team& team = found->second;
        team.recency = fRecency.insert(fRecency.end(), teamId);
        team.counts.received++;
        // What a team sent before this viewer listened went elsewhere and is not lost.
        team.next = static_cast<uint32_t>(sequence) + 1;
        Remember(teamId, team);
        return 0;
    }
    Team& team = found->second;
    Remember(teamId, team);
    if (TakeNext(team, sequence)) return 0;
    team.counts.received++;
    uint32_t number = static_cast<uint32_t>(sequence);
    uint32_t ahead = number - team.next;
    bool behind = ahead >= 0x80000000u;
    if (behind) {
        uint32_t distance = team.next - number;
        if (distance <= kRestartDistance) {
            if (TakeBack(team, number)) return 0;  // declared lost too early: it came after all
            if (!IsRestart(number, distance)) return 0;  // a duplicate
        }
        // The gaps the old process left will never be filled now.
        uint32_t lost = Advance(team, static_cast<uint32_t>(team.received.size()), now);
        team.next = number + 1;
        team.lostRuns.clear();
        return lost;
    }

    uint32_t lost = 0;
    if (ahead >= kReorderWindow) {
        lost = Advance(team, ahead - kReorderWindow + 1, now);
        ahead = number - team.next;
        if (ahead >= 0x80000000u) return lost;
    }
    if (team.received.empty() && ahead > 0) team.gapSince = now;
    if (team.received.size() <= ahead) team.received.resize(ahead + 1, false);
    team.received[ahead] = true;
    SkipReceived(team, now);
    return lost;
}

bool LossTracker::TakeNext(Team& team, int32_t sequence) {
    if (!team.received.empty() || static_cast<uint32_t>(sequence) != team.next) return false;
    team.next++;
    team.counts.received++;
    return true;
}

void LossTracker::Remember(int32_t teamId, Team& team) {
    if (fLastTeam == &team) return;  // already the most recent
    fRecency.splice(fRecency.end(), fRecency, team.recency);
    fLastTeam = &team;
    fLastTeamId = teamId;
}

uint32_t LossTracker::Advance(Team& team, uint32_t count, int64_t now) {
    uint32_t lost = 0;
    while (count > 0 && !team.received.empty()) {
        if (!team.received.front()) {
            DeclareLost(team, team.next, 1);
            lost++;
        }
        team.received.pop_front();
        team.next++;
        count--;
    }
    // Numbers past the window: none of them has arrived.
    if (count > 0) DeclareLost(team, team.next, count);
    lost += count;
    team.next += count;
    SkipReceived(team, now);
    team.counts.lost += lost;
    fTotalLost += lost;
    return lost;
}

void LossTracker::DeclareLost(Team& team, uint32_t first, uint32_t count) {
    if (!team.lostRuns.empty()) {
        LostRun& last = team.lostRuns.back();
        if (last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    team.lostRuns.push_back({first, count});
    if (team.lostRuns.size() > kRememberedRuns) team.lostRuns.pop_front();
}

bool LossTracker::TakeBack(Team& team, uint32_t number) {
    std::deque<LostRun>& runs = team.lostRuns;
    // Late traces are mostly recent ones: look from the newest run back.
    for (size_t i = runs.size(); i-- > 0;) {
        LostRun& run = runs[i];
        uint32_t offset = number - run.first;
        if (offset >= run.count) continue;
        if (run.count == 1) {
            runs.erase(runs.begin() + static_cast<ptrdiff_t>(i));
        } else if (offset == 0) {
            run.first++;
            run.count--;
        } else if (offset == run.count - 1) {
            run.count--;
        } else {
            LostRun after{number + 1, run.count - offset - 1};
            run.count = offset;
            runs.insert(runs.begin() + static_cast<ptrdiff_t>(i) + 1, after);
            if (runs.size() > kRememberedRuns) runs.pop_front();
        }
        team.counts.lost--;
        fTotalLost--;
        return true;
    }
    return false;
}

void LossTracker::SkipReceived(Team& team, int64_t now) {
    if (team.received.empty() || !team.received.front()) return;
    while (!team.received.empty() && team.received.front()) {
        team.received.pop_front();
        team.next++;
    }
    // The gap that is now the oldest may have just opened: give it its own settle time.
    if (!team.received.empty()) team.gapSince = now;
}

void LossTracker::EvictLeastRecent(int64_t now) {
    int32_t id = fRecency.front();
    fRecency.pop_front();
    auto found = fTeams.find(id);
    Team& team = found->second;
    uint32_t lost = Advance(team, static_cast<uint32_t>(team.received.size()), now);
    if (lost > 0) fEvictionLosses.push_back({id, lost});
    fEvicted.teams++;
    fEvicted.counts.received += team.counts.received;
    fEvicted.counts.lost += team.counts.lost;
    if (fLastTeam == &team) fLastTeam = nullptr;
    fTeams.erase(found);
}

std::vector<LossReport> LossTracker::TakeEvictionLosses() {
    std::vector<LossReport> losses;
    losses.swap(fEvictionLosses);
    return losses;
}

std::vector<LossReport> LossTracker::Settle(int64_t now, int64_t minAge) {
    std::vector<LossReport> reports;
    for (auto& [id, team] : fTeams) {
        if (team.received.empty() || now - team.gapSince < minAge) continue;
        uint32_t lost = Advance(team, static_cast<uint32_t>(team.received.size()), now);
        if (lost > 0) reports.push_back({id, lost});
    }
    return reports;
}

std::map<int32_t, uint64_t> LossTracker::LostPerTeam() const {
    std::map<int32_t, uint64_t> lost;
    for (const auto& [id, team] : fTeams) {
        if (team.counts.lost > 0) lost[id] = team.counts.lost;
    }
    return lost;
}

std::map<int32_t, TeamCounts> LossTracker::PerTeam() const {
    std::map<int32_t, TeamCounts> counts;
    for (const auto& [id, team] : fTeams) counts[id] = team.counts;
    return counts;
}

}  // namespace wisp_view
