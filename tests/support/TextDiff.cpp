// Whole-text comparison with visible line ends.
#include "support/TextDiff.h"

#include <stdio.h>

#include <sstream>

namespace wisp_test {

// Compares two texts byte by byte and, when they differ, reports where the first difference lies
// and prints both in full. The printed copies pass through an escaping step first, so a stray tab
// or carriage return can be seen.
std::string Visible(const std::string& text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c == '\n') {
            shown += "\u23CE\n";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof(escaped), "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

::testing::AssertionResult SameText(const char* expectedExpr, const char* actualExpr,
                                    const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) at++;
    size_t line = 1;
    for (size_t i = 0; i < at; i++) line += expected[i] == '\n';
    std::ostringstream report;
    report << actualExpr << " differs from " << expectedExpr << " at byte " << at << " (line "
           << line << ")\n--- expected\n"
           << Visible(expected) << "\n--- actual\n"
           << Visible(actual) << "\n";
    return ::testing::AssertionFailure() << report.str();
}

}  // namespace wisp_test
