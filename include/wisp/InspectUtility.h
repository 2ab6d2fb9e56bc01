// The texts that every inspector shares and the two hex utilities: numbers and pointers in
// hex, and raw bytes as a hex and character dump.
#ifndef WISP_INSPECT_UTILITY_H
#define WISP_INSPECT_UTILITY_H

#include <String.h>

#include <type_traits>

// "  |  ": one indentation unit; property lines stand one unit deeper than their header.
extern const char* const g_pIndentation;
// "\n": the end of a property line.
extern const char* const g_pNewline;
// "True\n" and "False\n": a boolean property with its line end.
extern const char* const pTrue;
extern const char* const pFalse;
// " failed with error ".
extern const char* const g_pFailedWithError;

// Writes the low 32 bits of value as "%#010x" (0 gives 0000000000, -1 gives 0xffffffff) and
// returns the character count. The buffer holds at least 11 bytes.
int GetHexString(char* buffer, long value);
// Writes the whole pointer value as "%#010lx" (NULL gives 0000000000, a 64-bit address shows
// all its digits) and returns the character count. The buffer holds at least 19 bytes.
int GetHexString(char* buffer, const void* pointer);
// Any other integer goes to the long form. Without this a literal 0 would fit the long and
// the pointer form equally well, and GetHexString(buffer, 0) would not compile.
template <typename Integer, typename = std::enable_if_t<std::is_integral<Integer>::value>>
inline int GetHexString(char* buffer, Integer value) {
    return GetHexString(buffer, static_cast<long>(value));
}

// Appends a hex and character dump of size bytes, width bytes per line, each line starting
// with indentation; at most 19 lines, then a line with the count of bytes not shown. A width
// of 0 or less appends nothing, and NULL data is dumped as 0 bytes.
void HexDump(const void* data, long size, BString& out, BString& indentation, long width);

#endif  // WISP_INSPECT_UTILITY_H
