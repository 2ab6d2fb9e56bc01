// The page's sink: turns each trace into one JSON row for the page's feed, and keeps the
// counts its banner shows. Rows go to the feed in batches (a few thousand, or what came in the
// last 50 ms), so that the viewer's thread takes the feed's lock rarely.
//
// A row is an array, in this order (the page reads it by position):
//   [sequence, time, team, thread, category, event, "file", line, "method", "description",
//    "details"]
// The counts: {"received":N,"malformed":N,"dropped":N,"abandoned":N,
//              "teams":[[team, received, lost, dropped], ...]}
// (lost: gaps in the team's sequence numbers; dropped: what its writers counted as not
// delivered into the port's ring).
#ifndef WISP_VIEW_SINKS_PAGE_SINK_H
#define WISP_VIEW_SINKS_PAGE_SINK_H

#include <stdint.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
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

    explicit PageSink(PageFeed& feed) : fFeed(feed) {}

    // Read on the viewer's thread, at most a few times a second.
    void SetPortCounters(PortCounters counters) { fPortCounters = std::move(counters); }

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage& message) override;
    void Flush() override { Publish(); }
    void Finish() override { Publish(); }

private:
    struct TeamCounts {
        uint64_t received = 0;
        uint64_t lost = 0;
    };

    void Publish();
    std::string CountsJson() const;

    PageFeed& fFeed;
    PortCounters fPortCounters;
    std::vector<std::string> fPending;
    std::chrono::steady_clock::time_point fLastPublish = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point fLastPortRead;
    std::map<int32_t, TeamCounts> fTeams;
    uint64_t fReceived = 0;
    uint64_t fMalformed = 0;
    PortCounts fPort;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_SINKS_PAGE_SINK_H
