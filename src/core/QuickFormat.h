// The conversions that most descriptions use, formatted without the printf machinery: %s, %d,
// %i, %u, %x, %X and %%, each with no length or with l, ll or z, and no flags, width or
// precision. They give what vsnprintf gives for them.
#ifndef WISP_CORE_QUICK_FORMAT_H
#define WISP_CORE_QUICK_FORMAT_H

#include <stdarg.h>
#include <stddef.h>

namespace wisp {

// Formats into buffer (size bytes, cut and terminated like vsnprintf) and sets *length to the
// characters written. False, with args untouched, when the format holds any other conversion.
__attribute__((visibility("hidden"))) bool QuickFormat(char* buffer, size_t size,
                                                       const char* format, va_list args,
                                                       size_t* length);

}  // namespace wisp

#endif  // WISP_CORE_QUICK_FORMAT_H
