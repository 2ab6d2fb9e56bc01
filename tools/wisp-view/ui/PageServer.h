// The page's HTTP server: the embedded files, a stream of Server-Sent Events with the rows and
// counts of the feed and the masks, and the one request that changes a mask. Built on
// cpp-httplib; it runs on threads of its own and never holds up the viewer's thread, which
// only appends to the feed.
//
//   GET  /, /page.js, ...  the page's files
//   GET  /events           text/event-stream: "hello", "traces", "skipped", "counts", "masks"
//   GET  /masks            {"editable":true,"masks":[...100 numbers]}
//   POST /masks            category=N|all&mask=MASK (form-encoded); answers as GET does
#ifndef WISP_VIEW_UI_PAGE_SERVER_H
#define WISP_VIEW_UI_PAGE_SERVER_H

#include <array>
#include <memory>
#include <string>
#include <thread>

#include "ui/MaskControl.h"
#include "ui/PageFeed.h"
#include "ui/PageGuard.h"

namespace httplib {
class Server;
}

namespace wisp_view {

struct PageSettings {
    std::string host = "127.0.0.1";
    int port = 0;               // 0: a free one
    size_t keepRows = 1000000;  // what the page keeps, told to it in "hello"
    bool replay = false;
    std::array<std::string, wisp::kCategoryCount> categoryNames;  // "" for a category without
};

class PageServer {
public:
    // masks may be NULL: the page then shows no switches.
    PageServer(PageFeed& feed, MaskControl* masks);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Binds and starts serving; false with a one-line error text when it cannot.
    bool Start(const PageSettings& settings, std::string* error);
    // The address to open, with the token.
    std::string Url() const { return fGuard ? fGuard->Url() : ""; }
    // Ends every stream and the server's threads.
    void Stop();

private:
    void Route();
    std::string MasksJson() const;
    std::string HelloJson() const;

    PageFeed& fFeed;
    MaskControl* fMasks;
    PageSettings fSettings;
    std::unique_ptr<PageGuard> fGuard;
    std::unique_ptr<httplib::Server> fServer;
    std::thread fThread;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_UI_PAGE_SERVER_H
