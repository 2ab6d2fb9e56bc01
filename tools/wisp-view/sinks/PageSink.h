// The page's sink: turns each trace into one JSON row for the page's feed, and keeps the
// counts its banner shows.
//
// The viewer's thread only copies each trace into a batch (a flat buffer, no allocation per
// trace); a thread of the sink's own makes the rows and hands them to the feed, so that the
// page costs the viewer's drain little. Should that thread fall behind by more than a bound,
// the batches that do not fit are left out of the page and counted ("skipped").
//
// A row is an array, in this order (the page reads it by position):
//   [sequence, time, team, thread, category, event, "file", line, "method", "description",
//    "details"]
// The counts: {"received":N,"malformed":N,"dropped":N,"abandoned":N,"skipped":N,
//              "teams":[[team, received, lost, dropped], ...]}
// (lost: gaps in the team's sequence numbers; dropped: what its writers counted as not
// delivered into the port's ring).
#ifndef WISP_VIEW_SINKS_PAGE_SINK_H
#define WISP_VIEW_SINKS_PAGE_SINK_H

#include <stdint.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TraceSink.h"
#include "ui/PageFeed.h"

namespace wisp_view {

class PageSink : public TraceSink {
public:
    // The port's own counters: messages dropped for want of room (in all and per team), and
    // abandoned by their writer.
    struct PortCounts {
        int64_t dropped = 0;
        int64_t abandoned = 0;
        std::map<int32_t, int64_t> teamDrops;
    };
    // Fills the counts; false when they cannot be read.
    using PortCounters = std::function<bool(PortCounts* counts)>;

    explicit PageSink(PageFeed& feed);
    ~PageSink() override;
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;

    // Read on the viewer's thread, at most a few times a second.
    void SetPortCounters(PortCounters counters) { fPortCounters = std::move(counters); }

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage& message) override;
    void Flush() override { Publish(); }
    // Hands over what is left and waits until the rows are in the feed.
    void Finish() override;

private:
    struct TeamCounts {
        uint64_t received = 0;
        uint64_t lost = 0;
    };

    void Publish();
    void HandOver();
    void MakeRows();  // the sink's thread
    std::string CountsJson() const;

    PageFeed& fFeed;
    PortCounters fPortCounters;

    // The viewer's thread.
    std::string fBatch;  // the traces since the last hand-over, copied flat
    size_t fBatchTraces = 0;
    std::chrono::steady_clock::time_point fLastHandOver = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point fLastPortRead;
    std::map<int32_t, TeamCounts> fTeams;
    int32_t fLastTeam = 0;
    TeamCounts* fLastTeamCounts = nullptr;  // the map's nodes stay where they are
    uint64_t fReceived = 0;
    uint64_t fMalformed = 0;
    PortCounts fPort;

    // Shared with the sink's thread.
    mutable std::mutex fLock;
    std::condition_variable fWake;
    std::condition_variable fIdle;
    std::deque<std::pair<std::string, size_t>> fQueue;  // batches and their trace counts
    std::vector<std::string> fSpare;                    // emptied batches, for reuse
    size_t fQueuedBytes = 0;
    bool fBusy = false;
    bool fStop = false;
    uint64_t fSkipped = 0;

    std::thread fThread;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_SINKS_PAGE_SINK_H
