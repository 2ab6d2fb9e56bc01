// What the viewer saw, printed to standard error when it stops:
//   wisp-view: 1234 traces received, 5 lost, 1 malformed
//     category 3: 1200
//     category 5 (storage): 34
//     team 4242: 1234 received, 5 lost
//     5000 other teams, evicted while idle: 5000 received, 0 lost
//     on the port: 3 dropped (the port was full), 1 abandoned (its writer died mid-message)
// (the eviction and port lines only when they have anything to say), and as the last line of
// the JSON output:
//   {"kind":"summary","received":1234,"lost":5,"malformed":1,"categories":[...],"teams":[...],
//    "evicted_teams":{...},"port":{"dropped":3,"abandoned":1}}
#ifndef WISP_VIEW_SUMMARY_H
#define WISP_VIEW_SUMMARY_H

#include <WispPorts.h>
#include <stdint.h>
#include <stdio.h>
#include <wisp/Protocol.h>

#include <array>
#include <map>
#include <string>

#include "core/CategoryNames.h"
#include "core/LossTracker.h"

namespace wisp_view {

// The figures of a whole run, as the outputs show them at the end.
// The port's counters as the summary uses them; a recording keeps them in its last frame.
struct PortFigures {
    wisp_port_stats stats = {};
    bool hasTeamDrops = false;
    std::map<int32_t, uint64_t> teamDrops;
};

struct TeamFigures {
    uint64_t received = 0;
    uint64_t lost = 0;       // the writers' count when the port has one, else the gaps
    uint64_t gaps = 0;       // the numbers that never arrived
    uint64_t dropped = 0;    // what the writers counted as not delivered into the ring
    uint64_t malformed = 0;  // messages whose record named this team
};

struct SummaryFigures {
    uint64_t received = 0;
    uint64_t lost = 0;
    uint64_t malformed = 0;
    std::array<uint64_t, wisp::kCategoryCount> perCategory = {};
    std::map<int32_t, TeamFigures> teams;  // the teams kept, and those the port counted
    LossTracker::EvictedTeams evicted;
    bool hasPort = false;  // the port's own counters could be read
    // teamDrops: what each team's writers counted as not delivered into the port's ring, when
    // it has one: a team's lost count is then this (exact, trailing losses included) instead
    // of its gaps.
    PortFigures port;
};

class Summary {
public:
    // The teams whose malformed messages are counted one by one; the others' go to the
    // evicted teams' count.
    static constexpr size_t kMaxMalformedTeams = LossTracker::kMaxTeams;

    void CountTrace(int32_t category) {
        fPerCategory[static_cast<size_t>(category)]++;
        fTraces++;
    }
    // A message that is not a well-formed trace; team is its sender when its record was read.
    void CountMalformed(const int32_t* team);

    // port: the port's own counters, NULL when they could not be read.
    SummaryFigures Figures(const LossTracker& losses, const PortFigures* port) const;

private:
    uint64_t fTraces = 0;
    uint64_t fMalformed = 0;
    uint64_t fMalformedOfOthers = 0;
    std::array<uint64_t, wisp::kCategoryCount> fPerCategory = {};
    std::map<int32_t, uint64_t> fMalformedPerTeam;
};

void PrintSummary(FILE* out, const SummaryFigures& figures, const CategoryNames& names);
// The JSON line, with its line end.
std::string SummaryJson(const SummaryFigures& figures, const CategoryNames& names);

}  // namespace wisp_view

#endif  // WISP_VIEW_SUMMARY_H
