// BString: the appends every inspector relies on, and RemoveLast.
#include <String.h>
#include <gtest/gtest.h>

#include <float.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

namespace {

TEST(StringTest, AppendsRenderEachType) {
    BString text;
    text << "a" << BString("b") << 'c' << -5 << 7u << -3L << 4000000000UL << -1099511627776LL
         << 1.5f << 0.125 << static_cast<const char*>(nullptr);
    EXPECT_STREQ(text.String(), "abc-57-34000000000-10995116277761.500.12");
    EXPECT_EQ(text.Length(), static_cast<int32>(strlen(text.String())));
}

// Numbers longer than any fixed buffer: every digit is appended.
TEST(StringTest, LongNumbersAreAppendedWhole) {
    char expected[1024];
    snprintf(expected, sizeof(expected), "%.2f|%.2f|%.2f", 1e300, -DBL_MAX,
             static_cast<double>(-FLT_MAX));
    BString text;
    text << 1e300 << "|" << -DBL_MAX << "|" << -FLT_MAX;
    EXPECT_STREQ(text.String(), expected);
    EXPECT_EQ(text.Length(), static_cast<int32>(strlen(expected)));
}

TEST(StringTest, RemoveLastTakesTheLastOccurrenceAnywhere) {
    struct Case {
        const char* before;
        const char* remove;
        const char* after;
    } cases[] = {
        {"Flags= [0], \n", ",", "Flags= [0] \n"},
        {"a, b, c, ", ",", "a, b, c "},
        {"no comma", ",", "no comma"},
        {"", ",", ""},
        {"abcabc", "bc", "abca"},
    };
    for (const Case& c : cases) {
        BString text(c.before);
        text.RemoveLast(c.remove);
        EXPECT_STREQ(text.String(), c.after) << c.before;
    }
}

TEST(StringTest, CopiesAndSelfAppendsAreSafe) {
    BString text("ab");
    text.Append(text);
    text.Append(text.String() + 1);
    EXPECT_STREQ(text.String(), "ababbab");
    BString copy = text;
    copy << "!";
    EXPECT_STREQ(text.String(), "ababbab");
    EXPECT_STREQ(copy.String(), "ababbab!");
    BString empty;
    EXPECT_STREQ(empty.String(), "");
    EXPECT_EQ(BString("abcdef", 3), "abc");
}

}  // namespace
