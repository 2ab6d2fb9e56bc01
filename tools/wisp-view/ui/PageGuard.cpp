// The page's request checks and its token.
#include "ui/PageGuard.h"

#include <stdint.h>
#include <sys/random.h>

namespace wisp_view {

namespace {

// Makes the run's random token and decides whether a request's Host, token and Origin match this
// server. The constructor settles the accepted authorities once from the bound host and port, and
// the checks only compare against them. The token goes out in the URL's query, then returns in a
// cookie whose name CookieName() gives to both the writer and the parser.
constexpr size_t kTokenBytes = 32;

// Compares without stopping at the first difference, so that the time an answer takes tells
// nothing about how much of a guessed token was right.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); i++) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

}  // namespace

std::string MakePageToken() {
    unsigned char bytes[kTokenBytes];
    size_t filled = 0;
    while (filled < sizeof(bytes)) {
        ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        // getrandom may give fewer bytes than asked, hence the loop; a failure yields "", on which
        // PageServer::Start gives up.
        if (got <= 0) return "";
        filled += static_cast<size_t>(got);
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 15];
    }
    return token;
}

PageGuard::PageGuard(std::string token, const std::string& host, int port)
    : fToken(std::move(token)), fPort(port) {
    bool isIpv6 = host.find(':') != std::string::npos;
    std::string portText = std::to_string(port);
    fAuthority = (isIpv6 ? "[" + host + "]" : host) + ":" + portText;
    if (IsLoopback(host)) fLocalAuthority = "localhost:" + portText;
}

bool PageGuard::HostAllowed(const std::string& host) const {
    // Without the empty test, a request with no Host header would match an unset fLocalAuthority.
    return host == fAuthority || (!fLocalAuthority.empty() && host == fLocalAuthority);
}

bool PageGuard::TokenPresented(const std::string& queryToken,
                               const std::string& cookieHeader) const {
    // An empty token would equal the empty text of an absent query parameter.
    if (fToken.empty()) return false;
    if (SameText(queryToken, fToken)) return true;
    // Cookie: a=1; wisp-view-8080=TOKEN; b=2
    std::string name = CookieName() + "=";
    for (size_t start = 0; start < cookieHeader.size();) {
        while (start < cookieHeader.size() && cookieHeader[start] == ' ') start++;
        size_t end = cookieHeader.find(';', start);
        if (end == std::string::npos) end = cookieHeader.size();
        std::string pair = cookieHeader.substr(start, end - start);
        // The name ends in "=", so port 808 does not match "wisp-view-8080=". A pair shorter than
        // the name fails compare, which keeps substr in range.
        if (pair.compare(0, name.size(), name) == 0 && SameText(pair.substr(name.size()), fToken)) {
            return true;
        }
        // After the last pair, start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return false;
}

bool PageGuard::OriginAllowed(const std::string& origin) const {
    // An absent Origin arrives as "" and is refused.
    return origin == "http://" + fAuthority ||
           (!fLocalAuthority.empty() && origin == "http://" + fLocalAuthority);
}

std::string PageGuard::CookieName() const { return "wisp-view-" + std::to_string(fPort); }

std::string PageGuard::CookieHeader() const {
    return CookieName() + "=" + fToken + "; Path=/; HttpOnly; SameSite=Strict";
}

}  // namespace wisp_view
