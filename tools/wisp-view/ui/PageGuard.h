// Who may use the page: the checks every request to the page's server passes.
//
// The traces shown come from other programs and the switches change what they trace, so the
// server answers only the person who started the viewer: a request must present the run's
// random token (in the query of the first load, in a cookie after it), name the bound address
// in its Host header (a page of another site that made its name resolve to 127.0.0.1 still
// sends its own name), and a request that changes something must come from the page's own
// Origin.
#ifndef WISP_VIEW_UI_PAGE_GUARD_H
#define WISP_VIEW_UI_PAGE_GUARD_H

#include <string>

namespace wisp_view {

// 32 random bytes from the kernel, as 64 hexadecimal digits; "" when none could be had.
std::string MakePageToken();

class PageGuard {
public:
    // host as the server was bound to it ("127.0.0.1", "::1", "localhost"), the bound port.
    PageGuard(std::string token, const std::string& host, int port);

    // "127.0.0.1:8080", "[::1]:8080": what the URL and the Host header carry.
    const std::string& Authority() const { return fAuthority; }
    std::string Url() const { return "http://" + fAuthority + "/?token=" + fToken; }
    const std::string& Token() const { return fToken; }

    // The Host header names the bound address (or localhost when that is the loopback).
    bool HostAllowed(const std::string& host) const;
    // The token of the query, or the page's cookie in the Cookie header, is the run's.
    bool TokenPresented(const std::string& queryToken, const std::string& cookieHeader) const;
    // The Origin of a request that changes something is the page's own.
    bool OriginAllowed(const std::string& origin) const;

    // The Set-Cookie value that keeps the token for the next requests. The name carries the
    // port: cookies do not tell ports apart, and two viewers may serve pages on one host.
    std::string CookieHeader() const;

private:
    std::string CookieName() const;

    std::string fToken;
    std::string fAuthority;
    std::string fLocalAuthority;  // "localhost:PORT" when bound to a loopback address, else ""
    int fPort;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_UI_PAGE_GUARD_H
