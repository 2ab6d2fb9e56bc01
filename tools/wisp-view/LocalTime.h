// The time of day of a trace, in local time with microseconds: "14:03:22.123456".
#ifndef WISP_VIEW_LOCAL_TIME_H
#define WISP_VIEW_LOCAL_TIME_H

#include <stdint.h>

#include <string>

namespace wisp_view {

class LocalTimeFormatter {
public:
    // Appends the time of day of a wall-clock time in microseconds since the epoch.
    void Append(std::string& out, int64_t microseconds);
    // The same text written at out, which has room for kMaxLength bytes; returns its end.
    char* Write(char* out, int64_t microseconds);
    static constexpr size_t kMaxLength = 48;

private:
    // Traces come many per second: the broken-down time of the last second is kept.
    int64_t fCachedSecond = INT64_MIN;
    std::string fCachedText;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_LOCAL_TIME_H
