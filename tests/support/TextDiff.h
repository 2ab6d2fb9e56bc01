// Whole-text comparison for inspector output: on a mismatch both texts are shown line by line
// with their line ends made visible.
#ifndef WISP_TESTS_TEXT_DIFF_H
#define WISP_TESTS_TEXT_DIFF_H

#include <String.h>
#include <gtest/gtest.h>

#include <string>

namespace wisp_test {

// The text with "\n" shown as "⏎" followed by a real line end, and other control bytes as \xNN.
std::string Visible(const std::string& text);

::testing::AssertionResult SameText(const char* expectedExpr, const char* actualExpr,
                                    const std::string& expected, const std::string& actual);

inline std::string Str(const BString& text) { return std::string(text.String(), text.Length()); }

}  // namespace wisp_test

#define EXPECT_SAME_TEXT(expected, actual) \
    EXPECT_PRED_FORMAT2(::wisp_test::SameText, std::string(expected), std::string(actual))

#endif  // WISP_TESTS_TEXT_DIFF_H
