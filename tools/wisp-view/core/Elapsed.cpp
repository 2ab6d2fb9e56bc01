// Elapsed times.
#include "core/Elapsed.h"

#include <stdio.h>
#include <stdlib.h>

#include <vector>

namespace wisp_view {

namespace {

// A signed decimal number of at most digits digits at text[at], which moves past it.
bool ReadPart(const std::string& text, size_t& at, size_t maxDigits, bool needDigits,
              int64_t* value) {
    bool negative = at < text.size() && text[at] == '-';
    if (negative) at++;
    size_t start = at;
    int64_t number = 0;
    // Digits past maxDigits stay unread, and the caller then fails on them because it expects a
    // ':', the dot or the end.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < maxDigits) {
        number = number * 10 + (text[at] - '0');
        at++;
    }
    if (needDigits && at == start) return false;
    *value = negative ? -number : number;
    return true;
}

}  // namespace

bool ParseElapsed(const std::string& text, int64_t* microseconds) {
    size_t dot = text.find('.');
    if (dot == std::string::npos) return false;
    // Hours, minutes and seconds before the dot, as many as there are colons plus one.
    std::vector<int64_t> parts;
    size_t at = 0;
    // With the dot first, as in ".000517", this loop does not run and parts stays empty.
    while (at < dot) {
        int64_t value = 0;
        if (!ReadPart(text, at, 10, true, &value) || parts.size() == 3) return false;
        parts.push_back(value);
        if (at < dot && text[at++] != ':') return false;
    }
    if (at != dot) return false;
    at = dot + 1;
    int64_t micros = 0;
    // The digits after the dot are taken as a count of microseconds, whatever their number:
    // ".000517" is 517.
    if (!ReadPart(text, at, 7, true, &micros) || at != text.size()) return false;
    static constexpr int64_t kUnits[] = {1000000, 60000000, 3600000000};
    int64_t total = micros;
    // The last part is the seconds, so parts are taken from the back: "1:02:05.000042" is 42 + 5 *
    // 1000000 + 2 * 60000000 + 1 * 3600000000 = 3725000042. Each part brings its own sign into the
    // sum.
    for (size_t i = 0; i < parts.size(); i++) total += parts[parts.size() - 1 - i] * kUnits[i];
    *microseconds = total;
    return true;
}

std::string ElapsedWithUnit(int64_t microseconds) {
    char text[48];
    // The unit follows the size without the sign, so -12345 becomes "-12.345 ms".
    int64_t magnitude = llabs(microseconds);
    if (magnitude < 1000) {
        // The two escaped bytes are the micro sign in UTF-8.
        snprintf(text, sizeof(text), "%lld \xc2\xb5s", static_cast<long long>(microseconds));
    } else if (magnitude < 1000000) {
        snprintf(text, sizeof(text), "%.3f ms", static_cast<double>(microseconds) / 1e3);
    } else {
        snprintf(text, sizeof(text), "%.3f s", static_cast<double>(microseconds) / 1e6);
    }
    return text;
}

}  // namespace wisp_view
