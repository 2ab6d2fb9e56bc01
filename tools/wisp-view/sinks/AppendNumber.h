// Decimal numbers appended to an output buffer without a temporary string: the writers append
// several per trace, and a std::to_string each was a measurable share of the viewer's time.
#ifndef WISP_VIEW_APPEND_NUMBER_H
#define WISP_VIEW_APPEND_NUMBER_H

#include <stdint.h>

#include <charconv>
#include <string>

namespace wisp_view {

inline void AppendNumber(std::string& out, int64_t value) {
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), value);
    out.append(digits, static_cast<size_t>(end.ptr - digits));
}

}  // namespace wisp_view

#endif  // WISP_VIEW_APPEND_NUMBER_H
