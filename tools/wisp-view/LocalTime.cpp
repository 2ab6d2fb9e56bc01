// Local time of day from a microsecond time stamp.
#include "LocalTime.h"

#include <string.h>
#include <time.h>

namespace wisp_view {

namespace {

// Writes value as exactly count decimal digits (value is below 10^count).
void WriteDigits(char* at, int value, int count) {
    for (int i = count - 1; i >= 0; i--) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Two digits for a part of the time; a value that needs more is written whole, as "%02d" does.
void AppendPart(std::string& out, int value) {
    if (value >= 0 && value < 100) {
        char digits[2];
        WriteDigits(digits, value, 2);
        out.append(digits, 2);
    } else {
        out += std::to_string(value);
    }
}

}  // namespace

void LocalTimeFormatter::Append(std::string& out, int64_t microseconds) {
    char text[kMaxLength];
    out.append(text, static_cast<size_t>(Write(text, microseconds) - text));
}

char* LocalTimeFormatter::Write(char* out, int64_t microseconds) {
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
        fCachedText.clear();
        if (localtime_r(&when, &parts) != nullptr) {
            AppendPart(fCachedText, parts.tm_hour);
            fCachedText += ':';
            AppendPart(fCachedText, parts.tm_min);
            fCachedText += ':';
            AppendPart(fCachedText, parts.tm_sec);
        } else {
            fCachedText = "??:??:??";
        }
    }
    // Three parts of at most 11 characters each, two colons, the dot and six digits fit.
    memcpy(out, fCachedText.data(), fCachedText.size());
    out += fCachedText.size();
    *out++ = '.';
    WriteDigits(out, static_cast<int>(micros), 6);
    return out + 6;
}

}  // namespace wisp_view
