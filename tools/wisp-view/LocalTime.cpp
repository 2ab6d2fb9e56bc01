// Local time of day from a microsecond time stamp.
#include "LocalTime.h"

#include <stdio.h>
#include <time.h>

namespace wisp_view {

void LocalTimeFormatter::Append(std::string& out, int64_t microseconds) {
    // Floor division, so that a time before the epoch still gives a microsecond part 0..999999.
    int64_t second = microseconds / 1000000;
    int64_t micros = microseconds % 1000000;
    if (micros < 0) {
        micros += 1000000;
        second--;
    }
    if (second != fCachedSecond) {
        fCachedSecond = second;
        time_t when = static_cast<time_t>(second);
        struct tm parts;
        if (localtime_r(&when, &parts) != nullptr) {
            snprintf(fCachedText, sizeof(fCachedText), "%02d:%02d:%02d", parts.tm_hour,
                     parts.tm_min, parts.tm_sec);
        } else {
            snprintf(fCachedText, sizeof(fCachedText), "??:??:??");
        }
    }
    char text[32];
    int length = snprintf(text, sizeof(text), "%s.%06d", fCachedText, static_cast<int>(micros));
    out.append(text, static_cast<size_t>(length));
}

}  // namespace wisp_view
