// The output filter.
#include "core/TraceFilter.h"

#include <algorithm>

namespace wisp_view {

namespace {

// An empty list sets no condition and lets each value through; with {5, 7} wanted, 7 passes and 8
// does not.
bool AnyOrNone(const std::vector<int32_t>& wanted, int32_t value) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), value) != wanted.end();
}

// One part found in one text is enough. Texts is a template so that arrays of different lengths
// fit: four pointers for a trace, one for an output line.
template <typename Texts>
bool MatchesText(const std::vector<std::string>& wanted, const Texts& texts) {
    if (wanted.empty()) return true;
    for (const std::string& part : wanted) {
        for (const std::string* text : texts) {
            if (text->find(part) != std::string::npos) return true;
        }
    }
    return false;
}

}  // namespace

bool TraceFilter::Passes(const Trace& trace) const {
    const std::string* texts[] = {&trace.file, &trace.method, &trace.description, &trace.details};
    return AnyOrNone(teams, trace.record.team) && AnyOrNone(threads, trace.record.thread) &&
           MatchesText(this->texts, texts);
}

bool TraceFilter::PassesTeam(int32_t team) const { return AnyOrNone(teams, team); }

// An output line carries no thread, so the thread list has no say here.
bool TraceFilter::PassesOutput(int32_t team, const std::string& text) const {
    const std::string* texts[] = {&text};
    return AnyOrNone(teams, team) && MatchesText(this->texts, texts);
}

}  // namespace wisp_view
