// BString: the appends every inspector relies on, and RemoveLast.
#include <String.h>
#include <float.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A null const char* appends nothing, so the expected text ends with the two decimals. Both get
// two places: 1.5 gives "1.50", and 0.125, an exact tie, goes to the even digit as "0.12".
TEST(StringTest, AppendsRenderEachType) {
    BString text;
    text << "a" << BString("b") << 'c' << -5 << 7u << -3L << 4000000000UL << -1099511627776LL
         << 1.5f << 0.125 << static_cast<const char*>(nullptr);
    EXPECT_STREQ(text.String(), "abc-57-34000000000-10995116277761.500.12");
    EXPECT_EQ(text.Length(), static_cast<int32>(strlen(text.String())));
}

// Numbers longer than any fixed buffer: every digit is appended.
TEST(StringTest, LongNumbersAreAppendedWhole) {
    // Room for 304 characters of 1e300, 313 of -DBL_MAX, 43 of -FLT_MAX, two bars and the final
    // zero, 663 in all.
    char expected[1024];
    snprintf(expected, sizeof(expected), "%.2f|%.2f|%.2f", 1e300, -DBL_MAX,
             static_cast<double>(-FLT_MAX));
    BString text;
    text << 1e300 << "|" << -DBL_MAX << "|" << -FLT_MAX;
    EXPECT_STREQ(text.String(), expected);
    EXPECT_EQ(text.Length(), static_cast<int32>(strlen(expected)));
}

// Numbers are appended as printf writes them ("%d" and the like, "%.2f"): integer edges, and
// doubles of every kind (signed zeros, NaNs, infinities, ties, random bit patterns).
TEST(StringTest, NumbersAsPrintfWritesThem) {
    BString text;
    std::string expected;
    char buffer[512];
    const long long integers[] = {0, 1, -1, 9, 10, -10, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN};
    for (long long value : integers) {
        // Both sides narrow the value with the same casts, so cut values are compared too:
        // LLONG_MAX as an int is -1, LLONG_MIN as an int is 0.
        text << static_cast<int>(value) << " " << static_cast<unsigned int>(value) << " "
             << static_cast<long>(value) << " " << static_cast<unsigned long>(value) << " " << value
             << " " << static_cast<unsigned long long>(value) << "\n";
        snprintf(buffer, sizeof(buffer), "%d %u %ld %lu %lld %llu\n", static_cast<int>(value),
                 static_cast<unsigned int>(value), static_cast<long>(value),
                 static_cast<unsigned long>(value), value, static_cast<unsigned long long>(value));
        expected += buffer;
    }
    // 0.125 and 0.375 are exact ties and give "0.12" and "0.38". 0.005 is stored slightly above
    // its decimal value and gives "0.01", 1.005 slightly below and gives "1.00". -1e-9 keeps its
    // sign as "-0.00".
    std::vector<double> doubles = {0.0,
                                   -0.0,
                                   0.125,
                                   0.375,
                                   -0.125,
                                   2.5,
                                   0.005,
                                   1.005,
                                   1e-9,
                                   -1e-9,
                                   1e22,
                                   DBL_MAX,
                                   DBL_MIN,
                                   FLT_MAX,
                                   5e-324,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN()};
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; i++) {
        const uint64_t bits = random();
        double value;
        memcpy(&value, &bits, sizeof(value));
        doubles.push_back(value);
        // The remainder runs from 0 to 2000000, so these values run from -1000 to 1000 in
        // thousandths. A third decimal of 5 puts them at or next to a tie.
        doubles.push_back(static_cast<double>(static_cast<int64_t>(bits % 2000001) - 1000000) /
                          1000);
    }
    for (double value : doubles) {
        text << value << " " << static_cast<float>(value) << "\n";
        snprintf(buffer, sizeof(buffer), "%.2f %.2f\n", value,
                 static_cast<double>(static_cast<float>(value)));
        expected += buffer;
    }
    EXPECT_EQ(std::string(text.String()), expected);
}

// One occurrence goes and the text after it stays: the last "bc" of "abcabc" starts at index 4,
// which leaves "abca". Without a match the text is unchanged.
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
    // The source is the string being grown, so its characters must survive a move of the buffer.
    // "ab" becomes "abab" here.
    text.Append(text);
    text.Append(text.String() + (text.Length() - 3));  // "bab", from inside its own text
    EXPECT_STREQ(text.String(), "ababbab");
    BString copy = text;
    copy << "!";
    EXPECT_STREQ(text.String(), "ababbab");
    EXPECT_STREQ(copy.String(), "ababbab!");
    // EXPECT_STREQ tells a null pointer from "", so a default-made string must give a real empty
    // text.
    BString empty;
    EXPECT_STREQ(empty.String(), "");
    EXPECT_EQ(BString("abcdef", 3), "abc");
}

}  // namespace
