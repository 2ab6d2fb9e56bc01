// A timeline in the Trace Event format (the JSON array form), for chrome://tracing, Perfetto
// and the like: a method entry is a begin event ("B"), its exit the end event ("E"), every other
// trace an instant event ("i") with its texts in "args"; pid is the team, tid the thread, ts the
// trace's time in microseconds. Teams and threads are named from /proc when they still run.
//
// A scope's begin and end carry the same name (the method alone) and the same arguments (where
// it is and its category), so that the calls of one method are one frame for the viewers that
// group by name and arguments (speedscope's sandwich view); what differs per call (the entry's
// description, the elapsed text, the sequence numbers) is left out of both, and the duration
// is the numeric difference of the two times. A line of the command's output is an
// instant on the command's main thread.
#ifndef WISP_VIEW_CHROME_TRACE_WRITER_H
#define WISP_VIEW_CHROME_TRACE_WRITER_H

#include <map>
#include <set>
#include <utility>

#include "OutputFile.h"
#include "TraceSink.h"
#include "core/CategoryNames.h"

namespace wisp_view {

class ChromeTraceWriter : public TraceSink {
public:
    ChromeTraceWriter(OutputFile& output, const CategoryNames& names);

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage&) override {}
    void WriteOutput(const OutputLine& line) override;
    void Flush() override { fOutput.Flush(); }
    // Closes the array; until then the file is a valid but open array, which the trace viewers
    // accept too (a viewer that is killed leaves a readable timeline).
    void Finish() override;

private:
    using ThreadKey = std::pair<int32_t, int32_t>;  // team, thread

    // Starts the next event of the array.
    std::string& BeginEvent();
    void NameTeamAndThread(int32_t team, int32_t thread);

    OutputFile& fOutput;
    const CategoryNames& fNames;
    bool fFirstEvent = true;
    std::set<int32_t> fNamedTeams;
    std::set<ThreadKey> fNamedThreads;
    // Open method scopes per thread: an exit without its entry (sent before the viewer
    // listened, or lost) becomes an instant event, so begin and end always pair up.
    std::map<ThreadKey, int> fOpenScopes;
    int64_t fLastTime = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_CHROME_TRACE_WRITER_H
