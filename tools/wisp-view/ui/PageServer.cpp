// The page's server on cpp-httplib. Every request passes the guard before any route sees it.
#include "ui/PageServer.h"

#include <httplib.h>

#include "core/JsonText.h"
#include "ui/PageAssets.h"

namespace wisp_view {

namespace {

using httplib::Request;
using httplib::Response;
using HandlerResponse = httplib::Server::HandlerResponse;

// One "traces" event carries at most this many rows: a batch the page parses within a frame.
constexpr size_t kRowsPerEvent = 4000;
// How long a stream waits for news before it looks at the masks again, and how long it
// lingers for more rows once some have come.
constexpr auto kReadWait = std::chrono::milliseconds(200);
constexpr auto kBatchDelay = std::chrono::milliseconds(40);
// A stream with no news writes a comment line every this many waits, so that a browser that
// went away is noticed and its thread freed.
constexpr int kHeartbeatWaits = 10;
// Each open page holds one of these threads with its stream; the others serve its requests.
constexpr size_t kServerThreads = 16;
constexpr size_t kMaxBody = 1024;
// The most a stream keeps of the buffers of its events between them.
constexpr size_t kMaxReusedBytes = 16u << 20;

// The page loads nothing but its own files and never runs text as script or markup; no other
// site may frame it, learn its address from a referrer, or read it (no CORS header at all).
const httplib::Headers kPageHeaders = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
};

void Refuse(Response& response, int status, const std::string& why) {
    response.status = status;
    response.set_content(why + "\n", "text/plain; charset=utf-8");
}

constexpr char kTracesHead[] = "event: traces\ndata: ";

void AppendEvent(std::string& out, const char* name, const std::string& data) {
    // The data is JSON whose texts are escaped: it holds no line end that could end the event.
    out.reserve(out.size() + data.size() + 32);
    out += "event: ";
    out += name;
    out += "\ndata: ";
    out += data;
    out += "\n\n";
}

// Decimal, or hexadecimal with 0x; 32 bits.
bool ParseWord(const std::string& text, uint32_t* value) {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return false;
    uint64_t parsed = 0;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (digit < 0) return false;
        parsed = parsed * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    }
    if (parsed > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(parsed);
    return true;
}

// What one open stream has sent so far.
struct StreamState {
    PageFeed::Cursor cursor;
    bool greeted = false;
    bool sentMasks = false;
    MaskControl::Masks masks = {};
    int quietWaits = 0;
    // Reused from event to event: a stream that is read as fast as traces come writes
    // megabytes a second, which fresh buffers would take from the kernel page by page.
    PageFeed::Chunk chunk;
    std::string out;
};

}  // namespace

PageServer::PageServer(PageFeed& feed, MaskControl* masks) : fFeed(feed), fMasks(masks) {}

PageServer::~PageServer() { Stop(); }

bool PageServer::Start(const PageSettings& settings, std::string* error) {
    fSettings = settings;
    std::string token = MakePageToken();
    if (token.empty()) {
        *error = "cannot make the page's token: no random bytes from the kernel";
        return false;
    }
    fServer = std::make_unique<httplib::Server>();
    fServer->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    fServer->set_payload_max_length(kMaxBody);
    fServer->set_keep_alive_timeout(1);
    fServer->set_read_timeout(5);
    fServer->set_write_timeout(5);
    fServer->set_default_headers(kPageHeaders);
    // SO_REUSEADDR alone: the library's default adds SO_REUSEPORT, which would let another
    // process of the user listen on the same port beside this one and take its requests.
    fServer->set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    int port = settings.port;
    if (port == 0) {
        port = fServer->bind_to_any_port(settings.host);
    } else if (!fServer->bind_to_port(settings.host, port)) {
        port = -1;
    }
    if (port <= 0) {
        *error = "cannot serve the page on " + settings.host + ":" + std::to_string(settings.port) +
                 " (the port is taken, or the host is not an address of this machine)";
        fServer.reset();
        return false;
    }
    fGuard = std::make_unique<PageGuard>(token, settings.host, port);
    Route();
    fThread = std::thread([this] { fServer->listen_after_bind(); });
    return true;
}

void PageServer::Stop() {
    fFeed.Close();
    if (fServer) fServer->stop();
    if (fThread.joinable()) fThread.join();
}

std::string PageServer::HelloJson() const {
    std::string json = "{\"keep\":" + std::to_string(fSettings.keepRows) +
                       ",\"replay\":" + (fSettings.replay ? "true" : "false") + ",\"names\":[";
    for (size_t c = 0; c < fSettings.categoryNames.size(); c++) {
        if (c > 0) json += ',';
        AppendJsonString(json, fSettings.categoryNames[c]);
    }
    return json + "]}";
}

std::string PageServer::MasksJson() const {
    std::string json = std::string("{\"editable\":") + (fMasks ? "true" : "false") + ",\"masks\":[";
    if (fMasks) {
        MaskControl::Masks masks = fMasks->Read();
        for (size_t c = 0; c < masks.size(); c++) {
            if (c > 0) json += ',';
            json += std::to_string(masks[c]);
        }
    }
    return json + "]}";
}

void PageServer::Route() {
    fServer->set_pre_routing_handler([this](const Request& request, Response& response) {
        if (!fGuard->HostAllowed(request.get_header_value("Host"))) {
            Refuse(response, 403, "forbidden: the Host header does not name this server");
            return HandlerResponse::Handled;
        }
        if (!fGuard->TokenPresented(request.get_param_value("token"),
                                    request.get_header_value("Cookie"))) {
            Refuse(response, 403,
                   "forbidden: open the address with the token that wisp-view printed");
            return HandlerResponse::Handled;
        }
        if (request.method == "POST") {
            if (!fGuard->OriginAllowed(request.get_header_value("Origin"))) {
                Refuse(response, 403, "forbidden: a change must come from the page itself");
                return HandlerResponse::Handled;
            }
        } else if (request.method != "GET" && request.method != "HEAD") {
            Refuse(response, 405, "method not allowed");
            return HandlerResponse::Handled;
        }
        if (request.has_param("token")) response.set_header("Set-Cookie", fGuard->CookieHeader());
        return HandlerResponse::Unhandled;
    });

    fServer->Get("/events", [this](const Request&, Response& response) {
        auto state = std::make_shared<StreamState>();
        // The stream ends with its connection, and its events go out as they are: framed as
        // chunks, each would first be copied into a string of the library's.
        response.set_header("Connection", "close");
        response.set_content_provider(
            "text/event-stream", [this, state](size_t, httplib::DataSink& sink) {
                std::string& out = state->out;
                out.clear();
                if (!state->greeted) {
                    state->greeted = true;
                    out += "retry: 2000\n\n";
                    AppendEvent(out, "hello", HelloJson());
                }
                if (fMasks) {
                    MaskControl::Masks masks = fMasks->Read();
                    if (!state->sentMasks || masks != state->masks) {
                        state->sentMasks = true;
                        state->masks = masks;
                        AppendEvent(out, "masks", MasksJson());
                    }
                } else if (!state->sentMasks) {
                    state->sentMasks = true;
                    AppendEvent(out, "masks", MasksJson());
                }
                // The rows are written straight after the head of their event, behind what
                // the stream has to say before them: they are the bulk of its bytes.
                PageFeed::Chunk& chunk = state->chunk;
                auto wait = out.empty() ? kReadWait : std::chrono::milliseconds(0);
                chunk.rows.clear();
                chunk.rows.swap(out);  // the two buffers take turns
                size_t before = chunk.rows.size();
                chunk.rows += kTracesHead;
                bool open = fFeed.Read(&state->cursor, kRowsPerEvent, wait, kBatchDelay, &chunk);
                if (chunk.rowCount > 0) {
                    chunk.rows += "\n\n";
                } else {
                    chunk.rows.resize(before);
                }
                out.swap(chunk.rows);
                if (!open) {
                    sink.done();
                    return false;
                }
                if (chunk.skipped > 0) {
                    AppendEvent(out, "skipped", "{\"rows\":" + std::to_string(chunk.skipped) + "}");
                }
                if (!chunk.counts.empty()) AppendEvent(out, "counts", chunk.counts);
                if (out.empty()) {
                    if (++state->quietWaits < kHeartbeatWaits) return true;
                    out = ":\n\n";
                }
                state->quietWaits = 0;
                bool written = sink.write(out.data(), out.size());
                // What a burst of large traces needed is not kept for ever.
                if (out.capacity() > kMaxReusedBytes || chunk.rows.capacity() > kMaxReusedBytes) {
                    std::string().swap(out);
                    std::string().swap(chunk.rows);
                }
                return written;
            });
    });

    fServer->Get("/masks", [this](const Request&, Response& response) {
        response.set_content(MasksJson(), "application/json");
    });

    fServer->Post("/masks", [this](const Request& request, Response& response) {
        if (!fMasks) {
            Refuse(response, 409, "a recording has no switches");
            return;
        }
        std::string category = request.get_param_value("category");
        uint32_t mask = 0;
        uint32_t number = 0;
        bool all = category == "all";
        if (!ParseWord(request.get_param_value("mask"), &mask) ||
            (!all && (!ParseWord(category, &number) ||
                      number >= static_cast<uint32_t>(wisp::kCategoryCount)))) {
            Refuse(response, 400, "expected category=N (0..99, or all) and mask=MASK");
            return;
        }
        for (size_t c = all ? 0 : number; c < (all ? wisp::kCategoryCount : number + 1u); c++) {
            fMasks->Write(c, mask);
        }
        response.set_content(MasksJson(), "application/json");
    });

    fServer->Get(R"(/[^/]*)", [](const Request& request, Response& response) {
        const PageAsset* asset = FindPageAsset(request.path);
        if (asset == nullptr) {
            Refuse(response, 404, "not found");
            return;
        }
        response.set_content(reinterpret_cast<const char*>(asset->data), asset->size,
                             asset->contentType);
    });
}

}  // namespace wisp_view
