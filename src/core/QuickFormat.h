// The conversions that most descriptions use, formatted without the printf machinery: %s, %d,
// %i, %u, %x, %X and %%, each with no length or with l, ll or z, and no flags, width or
// precision. They give what vsnprintf gives for them.
//
// The text comes out in pieces that point at the format's own spans and at the arguments'
// texts, so that a long text is copied once, into the message; only the digits of numbers are
// written here. A text of more pieces than TextPieces holds is joined into the space's buffer.
#ifndef WISP_CORE_QUICK_FORMAT_H
#define WISP_CORE_QUICK_FORMAT_H

#include <stdarg.h>
#include <stddef.h>

#include "core/TraceMessage.h"

namespace wisp {

// Where a description's own bytes live until it is sent.
struct FormatSpace {
    static constexpr size_t kDigitsSize = 24;  // a 64-bit number in decimal, with its sign
    char digits[TextPieces::kMaxPieces][kDigitsSize];
    char text[1024];
};

// Formats at most `longest` characters (longest < sizeof(space->text)), cut like vsnprintf,
// into *out. False, with args untouched, when the format holds any other conversion.
__attribute__((visibility("hidden"))) bool QuickFormat(const char* format, va_list args,
                                                       size_t longest, FormatSpace* space,
                                                       TextPieces* out);

}  // namespace wisp

#endif  // WISP_CORE_QUICK_FORMAT_H
