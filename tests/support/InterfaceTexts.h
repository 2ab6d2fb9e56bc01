// Expected inspector texts that several interface-kit tests share.
#ifndef WISP_TESTS_INTERFACE_TEXTS_H
#define WISP_TESTS_INTERFACE_TEXTS_H

#include <string>

namespace wisp_test {

// The text with level indentation units put in front of every line.
std::string IndentLines(const std::string& text, long level);

// The property lines of the plain font's dump (Swis721 BT, Roman, 10 points) under a header
// at level 0; the nested blocks and bounding box headers show ptr=LOCAL.
extern const char* const kPlainFontLines;

}  // namespace wisp_test

#endif  // WISP_TESTS_INTERFACE_TEXTS_H
