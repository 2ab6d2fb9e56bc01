// The page's sink: keeps each trace for the page's feed, and the counts its banner shows.
//
// The viewer's thread copies each trace into a batch (a flat buffer, no allocation per trace,
// nothing formatted) and hands full batches to the feed; the JSON of a row is written only
// when a page reads it (core/PageRow.h has the row's form), on the server's thread. So a
// viewer whose page nobody has open pays for the copy alone.
//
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

    // How the feed is to turn this sink's rows into JSON.
    static const PageFeed::RowFormat kRowFormat;

    // The feed must have been made with kRowFormat.
    explicit PageSink(PageFeed& feed) : fFeed(feed) {}
    PageSink(const PageSink&) = delete;
    PageSink& operator=(const PageSink&) = delete;

    // Read on the viewer's thread, at most a few times a second.
    void SetPortCounters(PortCounters counters) { fPortCounters = std::move(counters); }

    void WriteTrace(const Trace& trace) override;
    void WriteLoss(int32_t team, uint32_t lost) override;
    void WriteMalformed(const MalformedMessage& message) override;
    // The port has run empty: the rows go to the page once the batch is kBatchAge old (the
    // port runs empty between bursts, many times a second under load, and a batch per burst
    // would cost a buffer each), the counts at once.
    void Flush() override;
    void Finish() override { Publish(); }

private:
    struct TeamCounts {
        uint64_t received = 0;
        uint64_t lost = 0;
    };

    // Hands the batch to the feed, then the counts.
    void Publish();
    void PublishCounts();
    void HandOver();
    std::string CountsJson() const;

    PageFeed& fFeed;
    PortCounters fPortCounters;

    std::string fBatch;             // the traces since the last hand-over, kept flat
    size_t fUsed = 0;               // the bytes of fBatch they take; the rest is room
    std::vector<uint32_t> fStarts;  // where each starts in fBatch
    std::chrono::steady_clock::time_point fLastHandOver = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point fLastPortRead;
    std::map<int32_t, TeamCounts> fTeams;
    int32_t fLastTeam = 0;
    TeamCounts* fLastTeamCounts = nullptr;  // the map's nodes stay where they are
    uint64_t fReceived = 0;
    uint64_t fMalformed = 0;
    PortCounts fPort;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_SINKS_PAGE_SINK_H
