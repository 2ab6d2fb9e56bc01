// The page in the browser (--ui) as the viewer holds it: the feed, its sink, the switches over
// the control area and the server, started and stopped together.
#ifndef WISP_VIEW_PAGE_OUTPUT_H
#define WISP_VIEW_PAGE_OUTPUT_H

#include <OS.h>

#include <memory>
#include <string>

#include "ControlAreaMasks.h"
#include "Options.h"
#include "sinks/PageSink.h"
#include "ui/PageFeed.h"
#include "ui/PageServer.h"

namespace wisp_view {

class PageOutput {
public:
    // keepRows: the traces the page keeps (--ui-keep).
    explicit PageOutput(size_t keepRows);
    ~PageOutput();

    // Serves the page; port is the viewer's port (its counters feed the banner), or -1 for a
    // replay, which gets no switches. Prints the page's address on standard error.
    bool Start(const PageSettings& settings, port_id port, std::string* error);
    void Stop();

    TraceSink* Sink() { return &fSink; }

    // After a replay, or a command, has ended: keeps the page up until Ctrl-C (or SIGTERM).
    static void ServeUntilStopped();

private:
    PageFeed fFeed;
    PageSink fSink;
    ControlAreaMasks fMasks;
    std::unique_ptr<PageServer> fServer;
};

// The page as --ui, --ui-keep and the category names ask for it, serving; port as above. NULL
// with an error text when it cannot be served.
std::unique_ptr<PageOutput> StartPage(const ViewerOptions& options, port_id port,
                                      std::string* error);

}  // namespace wisp_view

#endif  // WISP_VIEW_PAGE_OUTPUT_H
