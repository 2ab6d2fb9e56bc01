// Which traces the outputs show (--team, --thread, --match): a trace passes when it matches
// one of the values given of each kind. The masks stay the way to switch traces off at the
// source; this only thins what is shown.
#ifndef WISP_VIEW_TRACE_FILTER_H
#define WISP_VIEW_TRACE_FILTER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "core/TraceDecoder.h"

namespace wisp_view {

struct TraceFilter {
    std::vector<int32_t> teams;
    std::vector<int32_t> threads;
    std::vector<std::string> texts;  // found in the file, method, description or details

    bool Empty() const { return teams.empty() && threads.empty() && texts.empty(); }
    bool Passes(const Trace& trace) const;
    bool PassesTeam(int32_t team) const;
    // A line of the command's output: its team and its text.
    bool PassesOutput(int32_t team, const std::string& text) const;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_TRACE_FILTER_H
