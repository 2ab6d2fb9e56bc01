// Line shapes of the structure formatters beyond the shared ones: a number with a unit after
// it, and a text field of fixed size.
#ifndef WISP_ENUMS_STRUCT_TEXT_H
#define WISP_ENUMS_STRUCT_TEXT_H

#include <String.h>
#include <stddef.h>
#include <string.h>

namespace wisp {

// indentation, label, the value in unsigned decimal, then ending (which holds the "\n").
inline void AppendMeasure(BString& out, const BString& indentation, const char* label,
                          unsigned int value, const char* ending) {
    out << indentation << label << value << ending;
}

// indentation, label, the characters of a fixed-size text field and "\n". The field is read
// up to its first zero and never beyond its size, so that a field without its terminating
// zero cannot take the dump past the structure.
template <size_t N>
void AppendTextField(BString& out, const BString& indentation, const char* label,
                     const char (&text)[N]) {
    out << indentation << label;
    out.Append(text, static_cast<int32>(strnlen(text, N)));
    out << "\n";
}

}  // namespace wisp

#endif  // WISP_ENUMS_STRUCT_TEXT_H
