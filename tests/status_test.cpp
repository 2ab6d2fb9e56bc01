// Status code lines: names by range, the platform's texts, indentation and prefix.
#include <Errors.h>
#include <StatusText.h>
#include <Wisp.h>
#include <gtest/gtest.h>

#include <errno.h>
#include <string.h>

#include <string>

#include "support/TextDiff.h"

namespace {

using wisp_test::Str;

std::string Line(long status, long indent = 0, const char* prefix = "") {
    BString out;
    GetStatusTDescription(out, status, indent, prefix);
    return Str(out);
}

// The name part of a status line: between ") " and ", " (or the line end).
std::string NameOf(long status) {
    // The name starts after the first ") ", so the line is made without indentation or prefix.
    // With no ", " after it the end is the newline: "(-2147483632 or 0x80000010) \n" gives an
    // empty name, and a developer-defined code gives its whole phrase.
    std::string line = Line(status);
    size_t start = line.find(") ") + 2;
    size_t end = line.find(", ", start);
    if (end == std::string::npos) end = line.size() - 1;
    return line.substr(start, end - start);
}

TEST(GetStatusTDescriptionTest, RangeBoundaries) {
    struct Case {
        long status;
        std::string expected;
    };
    // Three outcomes are told apart: a named code, a code inside 0x80000000 to 0x8000ffff without
    // a name, which ends after the blank, and a code outside it, which is developer-defined. Most
    // rows sit on the edge of a run of names, such as 0x8000000f (named) and 0x80000010 (not).
    // Zero is written as ten digits without 0x, as printf's %#010x does.
    const Case cases[] = {
        {B_OK, "(0 or 0000000000) B_OK, No error\n"},
        {B_ERROR, "(-1 or 0xffffffff) B_ERROR, General system error\n"},
        {INT32_MIN, "(-2147483648 or 0x80000000) B_NO_MEMORY, Out of memory\n"},
        {0x8000000FL, "(-2147483633 or 0x8000000f) B_NOT_ALLOWED, Operation not allowed\n"},
        {0x80000010L, "(-2147483632 or 0x80000010) \n"},
        {0x800010FFL, "(-2147479297 or 0x800010ff) \n"},
        {0x80001102L, "(-2147479294 or 0x80001102) B_BAD_THREAD_STATE, Thread is in an "
                      "inappropriate state\n"},
        {0x80001105L, "(-2147479291 or 0x80001105) \n"},
        {0x80007000L, "(-2147454976 or 0x80007000) \n"},
        {0x80007001L, std::string("(-2147454975 or 0x80007001) E2BIG, ") + strerror(E2BIG) + "\n"},
        {0x8000700EL, "(-2147454962 or 0x8000700e) EFPOS, File position error\n"},
        {0x8000702CL,
         std::string("(-2147454932 or 0x8000702c) ENOTSOCK, ") + strerror(ENOTSOCK) + "\n"},
        {0x8000702DL, "(-2147454931 or 0x8000702d) \n"},
        {0x8000A012L, "(-2147442670 or 0x8000a012) B_DEV_DOOR_OPEN, Device door open\n"},
        {0x8000A013L, "(-2147442669 or 0x8000a013) \n"},
        {0x8000FFFFL, "(-2147418113 or 0x8000ffff) \n"},
        {0x80010000L, "(-2147418112 or 0x80010000) Developer-defined status code\n"},
        {-2, "(-2 or 0xfffffffe) Developer-defined status code\n"},
        {5, "(5 or 0x00000005) Developer-defined status code\n"},
    };
    for (const Case& c : cases) EXPECT_SAME_TEXT(c.expected, Line(c.status));
}

TEST(GetStatusTDescriptionTest, StatusIsReadAsThe32BitStatusT) {
    // 0x80000000 as a 64-bit long is positive; as a status it is B_NO_MEMORY.
    EXPECT_SAME_TEXT(Line(INT32_MIN), Line(0x80000000L));
    // The low 32 bits decide: 0xFFFFFFFF is -1, which is B_ERROR, and 0x100000000 has none of them
    // set, which is B_OK.
    EXPECT_SAME_TEXT(Line(B_ERROR), Line(0xFFFFFFFFL));
    EXPECT_SAME_TEXT("(0 or 0000000000) B_OK, No error\n", Line(0x100000000L));
}

TEST(GetStatusTDescriptionTest, IndentationAndPrefix) {
    // The order is indentation, prefix, status. Each level adds one "  |  ", so level 3 gives
    // three of them, and a negative level gives none, as level 0 does.
    const std::string rest = "(-2147483648 or 0x80000000) B_NO_MEMORY, Out of memory\n";
    EXPECT_SAME_TEXT("GetAppInfo: failed, " + rest, Line(B_NO_MEMORY, 0, "GetAppInfo: failed, "));
    EXPECT_SAME_TEXT("InitCheck= " + rest, Line(B_NO_MEMORY, -3, "InitCheck= "));
    EXPECT_SAME_TEXT("  |    |    |  GetAppInfo: failed, " + rest,
                     Line(B_NO_MEMORY, 3, "GetAppInfo: failed, "));
    EXPECT_SAME_TEXT("  |  " + rest, Line(B_NO_MEMORY, 1, ""));
}

TEST(GetStatusTDescriptionTest, AppendsToWhatIsThere) {
    // The description goes behind the text already in the string, so a caller can write a label
    // first and let the status complete its line.
    BString out("InitCheck= ");
    GetStatusTDescription(out, B_OK, 0, "");
    EXPECT_SAME_TEXT("InitCheck= (0 or 0000000000) B_OK, No error\n", Str(out));
}

// Walks the whole error space and counts the named codes of each kit's range; every named
// code also has a platform text.
TEST(GetStatusTDescriptionTest, NamesPerRange) {
    struct Range {
        int32 first;
        int32 last;
        int expectedNames;
    };
    // The ranges follow one another without a gap from 0x80000000 to 0x8000ffff, so a name added
    // anywhere in these 65536 codes changes one count here and the total below, which must be kept
    // as their sum.
    const Range ranges[] = {
        {INT32_MIN, INT32_MIN + 0xFFF, 16},           // general
        {INT32_MIN + 0x1000, INT32_MIN + 0x1FFF, 15},  // kernel
        {INT32_MIN + 0x2000, INT32_MIN + 0x3FFF, 16},  // application, interface
        {INT32_MIN + 0x4000, INT32_MIN + 0x47FF, 39},  // 8 stream and 31 media
        {INT32_MIN + 0x4800, INT32_MIN + 0x4FFF, 2},   // translation
        {INT32_MIN + 0x5000, INT32_MIN + 0x5FFF, 6},   // MIDI
        {INT32_MIN + 0x6000, INT32_MIN + 0x6FFF, 16},  // storage
        {INT32_MIN + 0x7000, INT32_MIN + 0x7FFF, 44},  // POSIX
        {INT32_MIN + 0x8000, INT32_MIN + 0x8FFF, 8},   // mail
        {INT32_MIN + 0x9000, INT32_MIN + 0x9FFF, 1},   // print
        {INT32_MIN + 0xA000, INT32_MIN + 0xFFFF, 19},  // device and the rest
    };
    int total = 0;
    for (const Range& range : ranges) {
        int names = 0;
        for (int64 code = range.first; code <= range.last; code++) {
            std::string name = NameOf(static_cast<long>(code));
            // A code without a name must have no text either. This ties the two lookups together
            // in both directions: neither may know a code that the other does not.
            if (name.empty()) {
                EXPECT_EQ(strerror_status(static_cast<status_t>(code)), nullptr) << code;
                continue;
            }
            names++;
            EXPECT_NE(strerror_status(static_cast<status_t>(code)), nullptr) << name;
        }
        EXPECT_EQ(names, range.expectedNames) << std::hex << range.first;
        total += names;
    }
    EXPECT_EQ(total, 182);
}

TEST(GetStatusTDescriptionTest, NamesMatchThePlatformConstants) {
    struct Case {
        status_t status;
        const char* name;
    };
    // The constants come from the platform's headers and the names from the description, so a name
    // attached to a neighbouring code shows up here although the counts per range would still
    // agree.
    const Case cases[] = {
        {B_BAD_SEM_ID, "B_BAD_SEM_ID"},
        {B_NO_MORE_TEAMS, "B_NO_MORE_TEAMS"},
        {B_NO_MORE_PORTS, "B_NO_MORE_PORTS"},
        {B_MISSING_SYMBOL, "B_MISSING_SYMBOL"},
        {B_DEBUGGER_ALREADY_INSTALLED, "B_DEBUGGER_ALREADY_INSTALLED"},
        {B_BAD_MIME_SNIFFER_RULE, "B_BAD_MIME_SNIFFER_RULE"},
        {B_LAST_BUFFER_ERROR, "B_LAST_BUFFER_ERROR"},
        {B_MEDIA_SYSTEM_FAILURE, "B_MEDIA_SYSTEM_FAILURE"},
        {B_MEDIA_REALTIME_UNAVAILABLE, "B_MEDIA_REALTIME_UNAVAILABLE"},
        {B_ILLEGAL_DATA, "B_ILLEGAL_DATA"},
        {B_BAD_INSTRUMENT, "B_BAD_INSTRUMENT"},
        {B_TOO_MANY_SONGS_PLAYING, "B_TOO_MANY_SONGS_PLAYING"},
        {B_FILE_ERROR, "B_FILE_ERROR"},
        {B_PARTITION_TOO_SMALL, "B_PARTITION_TOO_SMALL"},
        {B_MAIL_INVALID_MAIL, "B_MAIL_INVALID_MAIL"},
        {B_NO_PRINT_SERVER, "B_NO_PRINT_SERVER"},
        {B_DEV_INVALID_IOCTL, "B_DEV_INVALID_IOCTL"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameOf(c.status), c.name);
}

TEST(StatusTextTest, PosixCodesGiveTheLinuxTextOfTheSameName) {
    struct Case {
        status_t status;
        int linuxErrno;
    };
    // The offset from the base is the platform's own numbering, not errno's: base + 1 is
    // 0x80007001, E2BIG. The expected text is asked of strerror, so it follows the C library in
    // use.
    const Case cases[] = {
        {B_POSIX_ERROR_BASE + 1, E2BIG},     {B_POSIX_ERROR_BASE + 13, ESRCH},
        {B_POSIX_ERROR_BASE + 16, EDOM},     {B_POSIX_ERROR_BASE + 22, EADDRINUSE},
        {B_POSIX_ERROR_BASE + 38, EILSEQ},   {B_POSIX_ERROR_BASE + 43, EOPNOTSUPP},
    };
    for (const Case& c : cases) EXPECT_STREQ(strerror_status(c.status), strerror(c.linuxErrno));
    // This code has a text of the platform's own, not one from strerror. The named codes run from
    // base + 1 to base + 44, which are the 44 of the POSIX range above; the base and base + 45 lie
    // just outside and give null.
    EXPECT_STREQ(strerror_status(B_POSIX_ERROR_BASE + 15), "Signal parameter error");
    EXPECT_EQ(strerror_status(B_POSIX_ERROR_BASE), nullptr);
    EXPECT_EQ(strerror_status(B_POSIX_ERROR_BASE + 45), nullptr);
    EXPECT_EQ(strerror_status(ENOENT), nullptr);  // a bare errno is no status of the platform
    EXPECT_EQ(strerror_status(INT32_MAX), nullptr);
}

}  // namespace
