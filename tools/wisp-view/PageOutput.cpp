// Starting and stopping the page.
#include "PageOutput.h"

#include <WispPorts.h>
#include <stdio.h>

#include "ErrorText.h"
#include "Signals.h"

namespace wisp_view {

namespace {
// What the server keeps of the traces' text, whatever their number: the page's memory and the
// viewer's stay bounded even when every trace carries a large object dump.
constexpr size_t kKeepBytes = size_t{512} << 20;
// The teams whose drops the banner names; the port's total covers the others.
constexpr int32 kBannerTeams = 128;
}  // namespace

PageOutput::PageOutput(size_t keepRows)
    : fFeed(keepRows, kKeepBytes, PageSink::kRowFormat), fSink(fFeed) {}

PageOutput::~PageOutput() { Stop(); }

bool PageOutput::Start(const PageSettings& settings, port_id port, std::string* error) {
    MaskControl* masks = nullptr;
    if (port >= 0) {
        status_t status = fMasks.Map();
        if (status != B_OK) {
            *error = "the page cannot map the control area: " + StatusText(status);
            return false;
        }
        masks = &fMasks;
        fSink.SetPortCounters([port](PageSink::PortCounts* counts) {
            wisp_port_stats stats = {};
            if (wisp_get_port_stats(port, &stats) != B_OK) return false;
            counts->dropped = stats.dropped;
            counts->abandoned = stats.abandoned;
            wisp_team_drops teams[kBannerTeams];
            int32 count = 0;
            if (wisp_get_port_team_drops(port, teams, kBannerTeams, &count) == B_OK) {
                for (int32 i = 0; i < count && i < kBannerTeams; i++) {
                    counts->teamDrops[teams[i].team] = teams[i].dropped;
                }
            }
            return true;
        });
    }
    fServer = std::make_unique<PageServer>(fFeed, masks);
    if (!fServer->Start(settings, error)) return false;
    fprintf(stderr, "wisp-view: UI at %s\n", fServer->Url().c_str());
    return true;
}

void PageOutput::ServeUntilStopped() {
    while (TakeStopSignal() == 0) snooze(100000);  // a signal cuts the wait short
}

std::unique_ptr<PageOutput> StartPage(const ViewerOptions& options, port_id port,
                                      std::string* error) {
    auto page = std::make_unique<PageOutput>(options.uiKeep);
    PageSettings settings;
    settings.host = options.uiHost;
    settings.port = options.uiPort;
    settings.keepRows = options.uiKeep;
    settings.replay = port < 0;
    for (size_t c = 0; c < settings.categoryNames.size(); c++) {
        settings.categoryNames[c] = options.names.Name(static_cast<int>(c));
    }
    if (!page->Start(settings, port, error)) return nullptr;
    return page;
}

void PageOutput::Stop() {
    if (fServer) fServer->Stop();
    fServer.reset();
}

}  // namespace wisp_view
