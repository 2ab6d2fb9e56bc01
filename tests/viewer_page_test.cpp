// The server side of the viewer's page that works without a browser: the bounded feed the
// streams read from, the rows it keeps and their JSON, and the checks every request passes.
// (tests/browser/ drives the page itself in Chromium.)
#include <gtest/gtest.h>
#include <string.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Decimal.h"
#include "core/JsonText.h"
#include "core/PageRow.h"
#include "ui/PageFeed.h"
#include "ui/PageGuard.h"

namespace wisp_view {
namespace {

using std::chrono::milliseconds;

// Appends each row as a batch of its own.
void AppendEach(PageFeed& feed, std::initializer_list<const char*> rows) {
    for (const char* row : rows) feed.Append(row, {0});
}

PageFeed::Chunk ReadNow(PageFeed& feed, PageFeed::Cursor* cursor, size_t maxRows = 100) {
    PageFeed::Chunk chunk;
    EXPECT_TRUE(feed.Read(cursor, maxRows, milliseconds(0), milliseconds(0), &chunk));
    return chunk;
}

TEST(PageFeedTest, KeepsTheNewestRowsAndTellsALateReaderHowManyItMissed) {
    PageFeed feed(3, 1 << 20);
    AppendEach(feed, {"1", "2", "3", "4", "5"});
    EXPECT_EQ(feed.KeptRows(), 3u);
    PageFeed::Cursor cursor;
    PageFeed::Chunk chunk = ReadNow(feed, &cursor);
    EXPECT_EQ(chunk.skipped, 2u);
    EXPECT_EQ(chunk.rows, "[3,4,5]");
    EXPECT_EQ(chunk.rowCount, 3u);

    // A reader that keeps up misses nothing.
    AppendEach(feed, {"6"});
    chunk = ReadNow(feed, &cursor);
    EXPECT_EQ(chunk.skipped, 0u);
    EXPECT_EQ(chunk.rows, "[6]");
}

TEST(PageFeedTest, IsBoundedByTheBytesOfItsRowsToo) {
    PageFeed feed(1000, 10);
    AppendEach(feed, {"\"aaaa\"", "\"bb\"", "\"cc\""});  // 6 + 4 + 4 bytes
    PageFeed::Cursor cursor;
    PageFeed::Chunk chunk = ReadNow(feed, &cursor);
    EXPECT_EQ(chunk.rows, "[\"bb\",\"cc\"]");
    EXPECT_EQ(chunk.skipped, 1u);

    // A row larger than the whole budget is not kept either.
    AppendEach(feed, {"\"a row of more than ten bytes\""});
    EXPECT_EQ(feed.KeptRows(), 0u);
    EXPECT_EQ(ReadNow(feed, &cursor).skipped, 1u);  // the reader had read the two before
}

TEST(PageFeedTest, GivesWholeBatchesOfAtMostMaxRowsAndTheCountsOnlyWhenTheyChange) {
    PageFeed feed(100, 1 << 20);
    AppendEach(feed, {"1", "2", "3", "4", "5"});
    PageFeed::Cursor cursor;
    PageFeed::Chunk chunk = ReadNow(feed, &cursor, 2);
    EXPECT_EQ(chunk.rows, "[1,2]");
    EXPECT_EQ(chunk.counts, "{}");  // a new reader sees the counts as they are
    chunk = ReadNow(feed, &cursor, 2);
    EXPECT_EQ(chunk.rows, "[3,4]");
    EXPECT_EQ(chunk.counts, "");
    feed.SetCounts("{\"received\":5}");
    chunk = ReadNow(feed, &cursor, 2);
    EXPECT_EQ(chunk.rows, "[5]");
    EXPECT_EQ(chunk.counts, "{\"received\":5}");
    feed.SetCounts("{\"received\":5}");
    chunk = ReadNow(feed, &cursor, 2);
    EXPECT_EQ(chunk.rowCount, 0u);
    EXPECT_EQ(chunk.counts, "");

    // A batch is never split, even one larger than maxRows; none is joined past maxRows.
    feed.Append("678", {0, 1, 2});
    feed.Append("9", {0});
    chunk = ReadNow(feed, &cursor, 2);
    EXPECT_EQ(chunk.rows, "[6,7,8]");
    chunk = ReadNow(feed, &cursor, 2);
    EXPECT_EQ(chunk.rows, "[9]");
}

TEST(PageFeedTest, DropsTheOldestRowsEvenFromTheMiddleOfABatch) {
    PageFeed feed(4, 1 << 20);
    PageFeed::Cursor cursor;
    feed.Append("123", {0, 1, 2});
    EXPECT_EQ(ReadNow(feed, &cursor).rows, "[1,2,3]");
    feed.Append("45", {0, 1});  // 5 rows: row 1 goes
    EXPECT_EQ(feed.KeptRows(), 4u);
    PageFeed::Chunk chunk = ReadNow(feed, &cursor);
    EXPECT_EQ(chunk.skipped, 0u);
    EXPECT_EQ(chunk.rows, "[4,5]");
    PageFeed::Cursor late;
    chunk = ReadNow(feed, &late);
    EXPECT_EQ(chunk.skipped, 1u);
    EXPECT_EQ(chunk.rows, "[2,3,4,5]");

    // A batch larger than what is kept leaves its newest rows.
    feed.Append("101112131415", {0, 2, 4, 6, 8, 10});
    EXPECT_EQ(feed.KeptRows(), 4u);
    chunk = ReadNow(feed, &cursor);
    EXPECT_EQ(chunk.skipped, 2u);
    EXPECT_EQ(chunk.rows, "[12,13,14,15]");
}

TEST(PageFeedTest, ABatchOfTooManyBytesKeepsWhatFits) {
    PageFeed feed(100, 8);
    feed.Append("111222333", {0, 3, 6});  // 9 bytes
    PageFeed::Cursor cursor;
    PageFeed::Chunk chunk = ReadNow(feed, &cursor);
    EXPECT_EQ(chunk.rows, "[222,333]");
    EXPECT_EQ(chunk.skipped, 1u);
}

TEST(PageFeedTest, CloseEndsAReadThatWaits) {
    PageFeed feed(10, 1000);
    PageFeed::Cursor cursor;
    ReadNow(feed, &cursor);  // takes the counts, so the next read has nothing to give
    bool result = true;
    std::thread reader([&] {
        PageFeed::Chunk chunk;
        result = feed.Read(&cursor, 10, milliseconds(600000), milliseconds(0), &chunk);
    });
    feed.Close();
    reader.join();  // would hang for ten minutes if Close woke nobody
    EXPECT_FALSE(result);
}

// A reader formats the rows it took outside the feed's lock while the viewer's thread goes on
// appending and dropping the oldest: every row it gets is whole and is the row of its number,
// and what it got and what it was told it missed add up to what was appended.
TEST(PageFeedTest, AReaderGetsEveryRowOrItsCountWhileTheOldestAreDropped) {
    constexpr uint64_t kBatches = 2000;
    constexpr uint64_t kRowsPerBatch = 10;
    constexpr uint64_t kRows = kBatches * kRowsPerBatch;
    PageFeed feed(50, 1 << 20);  // far fewer than are appended: rows drop all along
    std::thread appender([&] {
        uint64_t number = 0;
        for (uint64_t b = 0; b < kBatches; b++) {
            std::string rows;
            std::vector<uint32_t> starts;
            for (uint64_t r = 0; r < kRowsPerBatch; r++) {
                starts.push_back(static_cast<uint32_t>(rows.size()));
                rows += "[" + std::to_string(number++) + "]";
            }
            feed.Append(std::move(rows), std::move(starts));
        }
    });
    PageFeed::Cursor cursor;
    PageFeed::Chunk chunk;
    uint64_t got = 0, missed = 0, wrong = 0;
    while (cursor.next < kRows) {
        uint64_t expected = cursor.next;
        ASSERT_TRUE(feed.Read(&cursor, 25, milliseconds(10000), milliseconds(0), &chunk));
        missed += chunk.skipped;
        expected += chunk.skipped;
        size_t parsed = 0;
        for (size_t at = chunk.rows.find('[', 1); at != std::string::npos;
             at = chunk.rows.find('[', at + 1), parsed++) {
            if (std::stoull(chunk.rows.substr(at + 1)) != expected++) wrong++;
        }
        EXPECT_EQ(parsed, chunk.rowCount);
        got += chunk.rowCount;
        chunk.rows.clear();
    }
    appender.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(got + missed, kRows);
    EXPECT_GT(got, 0u);
}

// Traces kept as rows and read back as the JSON the page parses, byte for byte: texts from
// other programs escaped (markup stays text), bytes that are not UTF-8 replaced, and a row
// whose JSON is many times its kept size (every byte escaped) written whole.
TEST(PageRowTest, KeptTracesReadBackAsTheirJsonRows) {
    Trace first;
    first.record.category = 7;
    first.record.event = 64;
    first.record.thread = 12;
    first.record.team = 34;
    first.record.time = 1700000000000001;
    first.record.line = 42;
    first.record.sequence = -5;
    first.file = "a.cpp";
    first.method = "void A::B()";
    first.description = "<img src=x onerror=alert(1)> \"q\" \\";
    first.details = "line 1\nline 2\t\x01\xff\xc3\xa9";
    Trace second;
    second.record.sequence = 2147483647;
    second.details = std::string(1000, '\x1f');
    second.file = "a.h";

    std::string rows;
    std::vector<uint32_t> starts;
    for (const Trace* trace : {&first, &second}) {
        starts.push_back(static_cast<uint32_t>(rows.size()));
        rows.resize(rows.size() + PageRowSize(*trace));
        WritePageRow(&rows[starts.back()], *trace);
    }
    PageFeed feed(10, 1 << 20, PageFeed::RowFormat{&MaxPageRowJsonSize, &WritePageRowJson});
    feed.Append(rows, starts);
    PageFeed::Cursor cursor;
    PageFeed::Chunk chunk = ReadNow(feed, &cursor);
    std::string escaped;
    for (int i = 0; i < 1000; i++) escaped += "\\u001f";
    EXPECT_EQ(chunk.rowCount, 2u);
    EXPECT_EQ(chunk.rows,
              R"json([[-5,1700000000000001,34,12,7,64,"a.cpp",42,"void A::B()",)json"
              R"json("<img src=x onerror=alert(1)> \"q\" \\","line 1\nline 2\t\u0001\ufffd)json"
              "\xc3\xa9"
              R"json("],[2147483647,0,0,0,0,0,"a.h",0,"","",")json" +
                  escaped + "\"]]");
}

// The rows' numbers read as std::to_chars writes them, at every length and both signs, and
// nothing is written past the most a number may take.
TEST(DecimalTest, WritesWhatToCharsWrites) {
    std::vector<int64_t> values = {0, std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min()};
    for (int64_t power = 1; power <= std::numeric_limits<int64_t>::max() / 10; power *= 10) {
        for (int64_t value : {power - 1, power, power + 1, 10 * power - 1}) {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    std::mt19937_64 random(42);
    for (int i = 0; i < 100000; i++) {
        // Every magnitude as often: a random value shifted right by a random count.
        values.push_back(static_cast<int64_t>(random()) >> (random() % 64));
    }
    for (int64_t value : values) {
        char expected[24];
        char* end = std::to_chars(expected, expected + sizeof(expected), value).ptr;
        char written[kMaxDecimalWrite + 8];
        memset(written, '#', sizeof(written));
        char* writtenEnd = WriteDecimal(written, value);
        ASSERT_EQ(std::string(written, writtenEnd), std::string(expected, end)) << value;
        ASSERT_EQ(std::string(written + kMaxDecimalWrite, 8), "########") << value;
    }
}

// Texts are looked at many bytes at once: a byte that needs escaping, or a UTF-8 sequence that
// needs checking, is found at every place in texts of every length around those steps.
TEST(JsonTextTest, EscapesWhatNeedsItWhereverItStands) {
    struct Case {
        const char* text;
        const char* json;
    };
    const Case kCases[] = {
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"\n", "\\n"},
        {"\x01", "\\u0001"},
        {"\x7f", "\x7f"},
        {"\xff", "\\ufffd"},
        {"\xc3\xa9", "\xc3\xa9"},
        {"\xe2\x82", "\\ufffd\\ufffd"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : kCases) {
        for (size_t length = 0; length <= 40; length++) {
            for (size_t at = 0; at <= length; at++) {
                std::string text = std::string(at, 'a') + c.text + std::string(length - at, 'b');
                std::string expected =
                    "\"" + std::string(at, 'a') + c.json + std::string(length - at, 'b') + "\"";
                std::string written(MaxJsonStringSize(text.size()), '#');
                char* end = WriteJsonString(written.data(), text.data(), text.size());
                written.resize(static_cast<size_t>(end - written.data()));
                ASSERT_EQ(written, expected) << "at " << at << " of " << length;
            }
        }
    }
}

TEST(PageGuardTest, TheTokenIsLongAndNewEachTime) {
    std::string token = MakePageToken();
    EXPECT_EQ(token.size(), 64u);  // 256 bits
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(token, MakePageToken());
}

TEST(PageGuardTest, AcceptsOnlyTheBoundAddressTheTokenAndThePagesOrigin) {
    const std::string token(64, 'a');
    const PageGuard loopback(token, "127.0.0.1", 8080);
    const PageGuard ipv6(token, "::1", 8080);
    const PageGuard lan(token, "192.168.1.5", 8080);
    EXPECT_EQ(loopback.Url(), "http://127.0.0.1:8080/?token=" + token);
    EXPECT_EQ(ipv6.Authority(), "[::1]:8080");

    struct HostCase {
        const PageGuard* guard;
        const char* host;
        bool allowed;
    } hosts[] = {
        {&loopback, "127.0.0.1:8080", true},
        {&loopback, "localhost:8080", true},
        {&loopback, "127.0.0.1:8081", false},
        {&loopback, "127.0.0.1", false},
        {&loopback, "evil.example:8080", false},
        {&loopback, "", false},
        {&ipv6, "[::1]:8080", true},
        {&ipv6, "::1:8080", false},
        {&lan, "192.168.1.5:8080", true},
        {&lan, "localhost:8080", false},
    };
    for (const HostCase& c : hosts) {
        EXPECT_EQ(c.guard->HostAllowed(c.host), c.allowed) << c.host;
        EXPECT_EQ(c.guard->OriginAllowed(std::string("http://") + c.host), c.allowed) << c.host;
    }
    EXPECT_FALSE(loopback.OriginAllowed("https://127.0.0.1:8080"));
    EXPECT_FALSE(loopback.OriginAllowed("null"));

    struct TokenCase {
        std::string query;
        std::string cookie;
        bool presented;
    } tokens[] = {
        {token, "", true},
        {"", "wisp-view-8080=" + token, true},
        {"", "a=1; wisp-view-8080=" + token + "; b=2", true},
        {"", "wisp-view-8081=" + token, false},  // another viewer's page
        {"", "xwisp-view-8080=" + token, false},
        {"", "wisp-view-8080=" + token + "0", false},
        {token.substr(1), "", false},
        {std::string(63, 'a') + "b", "", false},
        {"", "", false},
    };
    for (const TokenCase& c : tokens) {
        EXPECT_EQ(loopback.TokenPresented(c.query, c.cookie), c.presented)
            << "query " << c.query << ", cookie " << c.cookie;
    }
    EXPECT_EQ(loopback.CookieHeader(),
              "wisp-view-8080=" + token + "; Path=/; HttpOnly; SameSite=Strict");
    // A guard that could get no token lets nobody in.
    EXPECT_FALSE(PageGuard("", "127.0.0.1", 8080).TokenPresented("", "wisp-view-8080="));
}

}  // namespace
}  // namespace wisp_view
