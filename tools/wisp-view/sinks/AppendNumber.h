// Decimal numbers appended to an output buffer without a temporary string: the writers append
// several per trace, and a std::to_string each was a measurable share of the viewer's time.
#ifndef WISP_VIEW_APPEND_NUMBER_H
#define WISP_VIEW_APPEND_NUMBER_H

#include <stdint.h>

#include <string>

#include "core/Decimal.h"

namespace wisp_view {

inline void AppendNumber(std::string& out, int64_t value) {
    char digits[kMaxDecimalWrite];
    out.append(digits, static_cast<size_t>(WriteDecimal(digits, value) - digits));
}

}  // namespace wisp_view

#endif  // WISP_VIEW_APPEND_NUMBER_H
