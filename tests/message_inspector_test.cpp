// The message inspector: whole dumps of real messages, byte for byte, for every typed
// rendering, the bad items that fall back to hex, nesting and its limit, and the object trace.
#include <AppDefs.h>
#include <Entry.h>
#include <Point.h>
#include <Rect.h>
#include <Wisp.h>
#include <float.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../src/inspect/MessageBuffers.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::ReceivedTrace;
using wisp_test::TraceReceiver;

const std::string I = "  |  ";  // one indentation unit

// A count of 0 gives the empty string, so a line at level 0 begins directly with its column.
std::string Units(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += I;
    return text;
}

// The type-and-name column as a reader counts it: the type name in 18 columns, a blank,
// "(name),", blanks up to 14 characters of name, a blank.
std::string Col(const std::string& type, const std::string& name) {
    // Each fill is computed after a size test because 18 - size is unsigned: a longer name would
    // wrap round to a huge count. "B_INT32_TYPE," has 13 characters and gets 5 blanks, "index" has
    // 5 and gets 9. A type or name that is too long isn't cut; it pushes the rest of the line to
    // the right.
    return type + std::string(type.size() < 18 ? 18 - type.size() : 0, ' ') + " (" + name + ")," +
           std::string(name.size() < 14 ? 14 - name.size() : 0, ' ') + " ";
}

// An item line at level 1: the column, then text and the line end.
std::string Row(const std::string& type, const std::string& name, const std::string& text) {
    // The level is fixed at 1, where the items of a message dumped at indent 0 stand. Items deeper
    // down are put together from Units and Col by the tests themselves.
    return I + Col(type, name) + text + "\n";
}

// Joins the lines as they are and adds no line ends, so every piece has to bring its own "\n".
std::string Text(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// The position comes with its brackets, as "[1 of 1]". An empty what leaves "what=" directly
// before the line end, which is the expected header of a message that was given no code.
std::string Header(int level, const std::string& name, const std::string& position,
                   const std::string& what) {
    return Units(level) + Col("B_MESSAGE_TYPE,", name) + position + ", what=" + what + "\n";
}

// The defaults describe a message that stands alone, so the first line of such a dump is Header(0,
// "", "[1 of 1]", what). Each call starts from an empty BString, hence the result holds the text
// of this one dump.
std::string Dump(const BMessage* message, long indent = 0, const char* name = "", long index = 1,
                 long count = 1) {
    BString out;
    Inspect_BMessage(out, message, indent, name, index, count);
    return wisp_test::Str(out);
}

// One line of a hex dump below an item at level 1: offset and cells, then the characters.
std::string DumpLine(const std::string& offsetAndCells, const std::string& characters) {
    // The cells must come with their separators and with the blanks for missing bytes. The helper
    // fills nothing, so a wrong width shows up as a difference in the test.
    return I + "      " + offsetAndCells + " |" + characters + "|\n";
}

// A missing byte takes 3 blanks among the cells, two digits and a separator, but 1 blank among the
// characters. Callers therefore write 12 * 3 for the one and 12 for the other.
std::string Blanks(size_t count) { return std::string(count, ' '); }

// The expected lines are spelled out here without Header, Row and Col, so this test also pins the
// column widths which those helpers compute for the others.
TEST(InspectMessageTest, ColumnsOfTheHeaderAndOfAnItem) {
    BMessage message(B_GET_PROPERTY);
    message.AddInt32("index", 5);
    EXPECT_SAME_TEXT(
        Text({
            "B_MESSAGE_TYPE,    (),               [1 of 1], what=B_GET_PROPERTY, PGET\n",
            "  |  B_INT32_TYPE,      (index),          [1 of 1], size= 4, value=0x5 (5)\n",
        }),
        Dump(&message));
}

// The rows are expected in the order in which the fields were added, one item to a field. A field
// added here needs its row at the same place in the expected text.
TEST(InspectMessageTest, EveryTypedRenderingWithItsEdgeValues) {
    BMessage message(B_SIMPLE_DATA);
    // A bool byte of 2 is neither of the usual values: it has to read as True and still show its
    // own number, "True (2)".
    const uint8 two = 0x02, zero = 0;
    message.AddData("bool", B_BOOL_TYPE, &two, 1);
    message.AddData("bool zero", B_BOOL_TYPE, &zero, 1);
    message.AddInt8("int8", -1);  // the byte 0xFF
    message.AddInt8("int8 zero", 0);
    message.AddUInt8("uint8", 0xFF);
    message.AddUInt8("uint8 zero", 0);
    message.AddInt16("int16", -2);
    message.AddUInt16("uint16", 0xFFFF);
    message.AddInt32("int32", -1);
    message.AddUInt32("uint32", 0xFFFFFFFF);
    message.AddInt64("int64 zero", 0);
    message.AddInt64("int64 2^32", 0x100000000LL);
    message.AddInt64("int64", -1);
    message.AddUInt64("uint64", UINT64_MAX);
    message.AddFloat("float", 1.5f);
    message.AddDouble("double", 0.1);
    message.AddRect("rect", BRect(1, 2, 3.5f, -4.25f));
    message.AddPoint("point", BPoint(1.5f, -2));
    message.AddPointer("pointer", reinterpret_cast<const void*>(0x7ffd1234abcdULL));
    // A null pointer is expected as "value=0", without the "0x" that the other pointer has. The
    // integer zeros above follow the same form, as printf's "#" flag adds no prefix to zero.
    message.AddPointer("null pointer", nullptr);
    // The size of a string item counts the terminating zero: "hello" has 5 characters and shows
    // "size= 6".
    message.AddString("string", "hello");

    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "[1 of 1]", "B_SIMPLE_DATA, DATA"),
            Row("B_BOOL_TYPE,", "bool", "[1 of 1], size= 1, value=True (2)"),
            Row("B_BOOL_TYPE,", "bool zero", "[1 of 1], size= 1, value=False (0)"),
            Row("B_INT8_TYPE,", "int8", "[1 of 1], size= 1, value=0xffff (-1)"),
            Row("B_INT8_TYPE,", "int8 zero", "[1 of 1], size= 1, value=0 (0)"),
            Row("B_UINT8_TYPE,", "uint8", "[1 of 1], size= 1, value=0xff (255)"),
            Row("B_UINT8_TYPE,", "uint8 zero", "[1 of 1], size= 1, value=0 (0)"),
            Row("B_INT16_TYPE,", "int16", "[1 of 1], size= 2, value=0xfffe (-2)"),
            Row("B_UINT16_TYPE,", "uint16", "[1 of 1], size= 2, value=0xffff (65535)"),
            Row("B_INT32_TYPE,", "int32", "[1 of 1], size= 4, value=0xffffffff (-1)"),
            Row("B_UINT32_TYPE,", "uint32", "[1 of 1], size= 4, value=0xffffffff (4294967295)"),
            Row("B_INT64_TYPE,", "int64 zero", "[1 of 1], size= 8, value=0 (0)"),
            Row("B_INT64_TYPE,", "int64 2^32", "[1 of 1], size= 8, value=0x100000000 (4294967296)"),
            Row("B_INT64_TYPE,", "int64", "[1 of 1], size= 8, value=0xffffffffffffffff (-1)"),
            Row("B_UINT64_TYPE", "uint64",
                "[1 of 1], size= 8, value=0xffffffffffffffff (18446744073709551615)"),
            Row("B_FLOAT_TYPE,", "float", "[1 of 1], size= 4, value=1.5000"),
            Row("B_DOUBLE_TYPE,", "double", "[1 of 1], size= 8, value=0.10000000"),
            Row("B_RECT_TYPE,", "rect",
                "[1 of 1], size=16, L=1.0000, T=2.0000, R=3.5000, B=-4.2500"),
            Row("B_POINT_TYPE,", "point", "[1 of 1], size= 8, X=1.500000, Y=-2.000000"),
            Row("B_POINTER_TYPE,", "pointer", "[1 of 1], size= 8, value=0x7ffd1234abcd"),
            Row("B_POINTER_TYPE,", "null pointer", "[1 of 1], size= 8, value=0"),
            Row("B_STRING_TYPE,", "string", "[1 of 1], size= 6, hello"),
        }),
        Dump(&message));
}

// The rows are written without printf; what printf writes with the same conversions is the
// expectation, over values chosen for the conversions' edges and many random bit patterns.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text has to stay below 512 characters, because vsnprintf returns the uncut length and that
// length sizes the string. The longest number used here, -DBL_MAX with eight decimals, takes 319:
// a sign, 309 digits, the point and 8 decimals. The columns before it leave it well within the
// buffer.
std::string Printf(const char* format, ...) {
    std::vector<char> text(512);
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return std::string(text.data(), static_cast<size_t>(length));
}

// Copies the bits instead of converting the number, so NaN payloads and subnormals can be made at
// will. T may have at most 8 bytes. A float takes the first 4 bytes of the value, which are its
// low half on a little-endian machine.
template <typename T>
T FromBits(uint64_t bits) {
    T value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

// Every value goes into four fields, as a double, a float, a point and a rectangle, and one dump
// is compared with printf's text for all of them. The dump lists all items of a field together, so
// the expected text is built field by field, in the order d, f, p, r.
TEST(InspectMessageTest, NumbersAsPrintfWritesThem) {
    // The signed zeros, infinities and NaNs check the sign and the words rather than digits, and
    // 5e-324 is the smallest subnormal double. Others sit at a rounding edge: 9.99995 is near the
    // step to 10.0000 at four decimals, while 0.00005 and 0.000049999999 lie around the step from
    // 0.0000 to 0.0001.
    std::vector<double> doubles = {0.0,
                                   -0.0,
                                   0.5,
                                   1.5,
                                   2.5,
                                   -2.5,
                                   0.125,
                                   0.375,
                                   0.00005,
                                   0.000049999999,
                                   1e-5,
                                   9.99995,
                                   0.999999995,
                                   123456789.123456785,
                                   -1234.56785,
                                   1e15 + 0.5,
                                   4503599627370497.5,
                                   DBL_MIN,
                                   -DBL_MIN,
                                   5e-324,
                                   DBL_MAX,
                                   -DBL_MAX,
                                   FLT_MAX,
                                   FLT_MIN,
                                   1e300,
                                   1e-300,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN(),
                                   FromBits<double>(0x7ff0000000000001),
                                   FromBits<double>(0xfff8000000000123)};
    // Exact binary fractions: ties at four, six and eight decimals (1/32, 1/128, 1/512...).
    for (int power = 1; power <= 40; power++) {
        // Odd numerators suffice, since an even one repeats a fraction of a smaller power: 2/4 is
        // 1/2. An example of a tie is 1/32 = 0.03125, exactly halfway between 0.0312 and 0.0313.
        // printf, rounding to even, writes 0.0312.
        for (int odd = 1; odd < 64; odd += 2) {
            doubles.push_back(ldexp(odd, -power));
            // Subtracting 3 gives a negative value with a whole part and the same kind of tie:
            // 1/32 becomes -3.03125.
            doubles.push_back(-ldexp(odd, -power) - 3);
        }
    }
    // Around the largest values written digit by digit, and beyond them.
    for (int power = 50; power <= 70; power++) {
        // Up to 2^52 the half is still exact, as doubles just below 2^52 lie 0.5 apart. From 2^53
        // on the subtraction rounds back to the power itself, so the larger powers test plain
        // whole numbers.
        doubles.push_back(ldexp(1, power) - 0.5);
        // This is the double next to -2^power on the side of zero. For power 53 it is -2^53 + 1 =
        // -9007199254740991, in which every digit counts.
        doubles.push_back(-ldexp(1, power) + ldexp(1, power - 53));
    }
    // With a fixed seed the generator gives the same sequence on each run, so a value that fails
    // can be reproduced. Whole 64-bit patterns spread over all exponents, where random decimal
    // numbers would cluster.
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 3000; i++) doubles.push_back(FromBits<double>(random()));
    // Values near the roundings of 4, 6 and 8 decimals, ties among them.
    for (int i = 0; i < 3000; i++) {
        // i % 3 selects the number of decimals, and an odd i adds half a unit of the last one.
        // With i = 3 and a draw of 12345 the value is 12345 / 1e4 + 0.00005 = 1.23455. Binary
        // can't hold most such numbers exactly, so they fall slightly to one side of the tie and
        // the exact value must decide.
        const double scale[] = {1e4, 1e6, 1e8};
        doubles.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000) /
                              scale[i % 3] +
                          (i % 2 ? 0.5 / scale[i % 3] : 0));
    }

    BMessage message;
    for (double value : doubles) {
        // Large doubles such as 1e300 become infinite as floats and tiny ones such as 1e-300
        // become zero. The expected rows below repeat this cast, and the division and product in
        // float, so that both sides start from identical values.
        const float narrow = static_cast<float>(value);
        message.AddDouble("d", value);
        message.AddFloat("f", narrow);
        message.AddPoint("p", BPoint(narrow, -narrow));
        message.AddRect("r", BRect(narrow, narrow / 3, -narrow, narrow * 7));
    }
    // These items are added to "f" alone. That field therefore ends up 1000 items longer than the
    // other three, and its total has to allow for this.
    for (int i = 0; i < 1000; i++) message.AddFloat("f", FromBits<float>(random()));

    const std::string dump = Dump(&message);
    std::string expected = Header(0, "", "[1 of 1]", "");
    const long count = static_cast<long>(doubles.size());
    for (long n = 1; n <= count; n++) {
        // Widening a double to long double loses nothing, so "%.8Lf" writes the same digits as the
        // double has. The position shown counts from 1, the vector from 0, hence doubles[n - 1].
        expected +=
            Printf("  |  %-18s (d),              [%li of %li], size=%2li, value=%.8Lf\n",
                   "B_DOUBLE_TYPE,", n, count, 8L, static_cast<long double>(doubles[n - 1]));
    }
    const long floats = count + 1000;
    for (long n = 1; n <= floats; n++) {
        float value = 0;
        // The last 1000 floats were not kept anywhere else, so the values are read back from the
        // message. FindFloat counts items from 0, one less than the position in the row.
        ASSERT_EQ(message.FindFloat("f", static_cast<int32>(n - 1), &value), B_OK);
        expected += Row("B_FLOAT_TYPE,", "f",
                        Printf("[%li of %li], size=%2li, value=%.4Lf", n, floats, 4L,
                               static_cast<long double>(value)));
    }
    for (long n = 1; n <= count; n++) {
        const float value = static_cast<float>(doubles[n - 1]);
        // A float passed to a variadic function is promoted to double, which is exact, so plain
        // "%f" with its six decimals fits here.
        expected += Row("B_POINT_TYPE,", "p",
                        Printf("[%li of %li], size=%2li, X=%f, Y=%f", n, count, 8L, value, -value));
    }
    for (long n = 1; n <= count; n++) {
        const float value = static_cast<float>(doubles[n - 1]);
        // Left, top, right and bottom must use the expressions given to BRect above, in the same
        // order. A product that overflows float is infinite on both sides.
        expected += Row("B_RECT_TYPE,", "r",
                        Printf("[%li of %li], size=%2li, L=%.4f, T=%.4f, R=%.4f, B=%.4f", n, count,
                               16L, value, value / 3, -value, value * 7));
    }
    EXPECT_SAME_TEXT(expected, dump);
}

// Each edge value is cast to every integer width, and the same cast is made again when the
// expected text is written. The order of the rows calls must match the order in which the fields
// are first added.
TEST(InspectMessageTest, IntegersAsPrintfWritesThem) {
    // The values lie at and around the limits of each width, so narrowing changes many of them:
    // 255 becomes -1 as int8, 128 becomes -128, and 65536 becomes 0 as int16.
    const int64_t edges[] = {0,         1,          -1,        9,        10,    99,
                             100,       127,        128,       -128,     -129,  255,
                             256,       32767,      -32768,    65535,    65536, INT32_MAX,
                             INT32_MIN, UINT32_MAX, INT64_MAX, INT64_MIN};
    BMessage message;
    for (int64_t value : edges) {
        message.AddInt8("i8", static_cast<int8>(value));
        message.AddUInt8("u8", static_cast<uint8>(value));
        message.AddInt16("i16", static_cast<int16>(value));
        message.AddUInt16("u16", static_cast<uint16>(value));
        message.AddInt32("i32", static_cast<int32>(value));
        message.AddUInt32("u32", static_cast<uint32>(value));
        message.AddInt64("i64", value);
        message.AddUInt64("u64", static_cast<uint64>(value));
        // The low byte alone decides: 256 gives false although the number isn't zero. The "b" rows
        // below make the same cast for that reason.
        message.AddBool("b", static_cast<uint8>(value) != 0);
    }
    std::string expected = Header(0, "", "[1 of 1]", "");
    const long n = static_cast<long>(sizeof(edges) / sizeof(edges[0]));
    // Writes the rows of one field, an item for each edge. The format function receives the
    // original 64-bit value and must narrow it itself; it returns what follows the size.
    const auto rows = [&](const char* type, const char* name, long size, auto format) {
        for (long i = 1; i <= n; i++) {
            expected += Row(type, name,
                            Printf("[%li of %li], size=%2li, ", i, n, size) + format(edges[i - 1]));
        }
    };
    // The byte is widened to a short with its sign before it is written, so -1 shows as 0xffff and
    // not as 0xff. The unsigned byte below widens with zeros, and 255 stays 0xff.
    rows("B_INT8_TYPE,", "i8", 1, [](int64_t v) {
        const short s = static_cast<int8>(v);
        return Printf("value=%#hx (%hi)", s, s);
    });
    rows("B_UINT8_TYPE,", "u8", 1, [](int64_t v) {
        const unsigned short s = static_cast<uint8>(v);
        return Printf("value=%#hx (%hu)", s, s);
    });
    rows("B_INT16_TYPE,", "i16", 2, [](int64_t v) {
        const short s = static_cast<int16>(v);
        return Printf("value=%#hx (%hi)", s, s);
    });
    rows("B_UINT16_TYPE,", "u16", 2, [](int64_t v) {
        const unsigned short s = static_cast<uint16>(v);
        return Printf("value=%#hx (%hu)", s, s);
    });
    // Both forms come from the narrowed value: UINT32_MAX becomes -1 and reads "0xffffffff (-1)",
    // while INT64_MIN has 32 zero bits at its low end and reads "0 (0)".
    rows("B_INT32_TYPE,", "i32", 4, [](int64_t v) {
        const int32 s = static_cast<int32>(v);
        return Printf("value=%#x (%li)", static_cast<unsigned int>(s), static_cast<long>(s));
    });
    rows("B_UINT32_TYPE,", "u32", 4, [](int64_t v) {
        const uint32 s = static_cast<uint32>(v);
        return Printf("value=%#x (%lu)", s, static_cast<unsigned long>(s));
    });
    rows("B_INT64_TYPE,", "i64", 8, [](int64_t v) {
        return Printf("value=%#llx (%lli)", static_cast<unsigned long long>(v),
                      static_cast<long long>(v));
    });
    rows("B_UINT64_TYPE", "u64", 8, [](int64_t v) {  // a type name without its comma
        return Printf("value=%#llx (%llu)", static_cast<unsigned long long>(v),
                      static_cast<unsigned long long>(v));
    });
    rows("B_BOOL_TYPE,", "b", 1, [](int64_t v) {
        const uint8 byte = static_cast<uint8>(v) != 0;
        return Printf("value=%s (%hi)", byte ? "True" : "False", static_cast<short>(byte));
    });
    EXPECT_SAME_TEXT(expected, Dump(&message));
}

// The names have 13, 14 and 15 characters, one on each side of the column's width. The first gets
// one blank of fill besides the separating one, the second has the separator alone, and the third
// isn't cut and moves the rest by one column.
TEST(InspectMessageTest, NamesAreFilledToFourteenCharacters) {
    BMessage message;
    message.AddBool("thirteen_char", true);
    message.AddBool("fourteen_chars", true);
    message.AddBool("fifteen_chars__", true);
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "[1 of 1]", ""),
            "  |  B_BOOL_TYPE,       (thirteen_char),  [1 of 1], size= 1, value=True (1)\n",
            "  |  B_BOOL_TYPE,       (fourteen_chars), [1 of 1], size= 1, value=True (1)\n",
            "  |  B_BOOL_TYPE,       (fifteen_chars__), [1 of 1], size= 1, value=True (1)\n",
        }),
        Dump(&message));
}

// The limit counts bytes with the terminating zero: 1998 characters make 1999 bytes and are shown
// as text, one character more makes 2000 and is dumped in hex.
TEST(InspectMessageTest, StringsUpToTheirFirstZeroAndLongOnesInHex) {
    BMessage message;
    message.AddString("s1999", std::string(1998, 'x').c_str());
    message.AddString("s2000", std::string(1999, 'y').c_str());
    // The 6 bytes are a, b, zero, c, d and the literal's own zero. The row shows the full size but
    // the text "ab" alone.
    message.AddData("embedded zero", B_STRING_TYPE, "ab\0cd", 6);
    // These 3 bytes hold no zero, so the row can end after "abc" only if the formatting respects
    // the item's size.
    message.AddData("unterminated", B_STRING_TYPE, "abc", 3);
    message.AddString("empty", "");

    std::string expected = Text({
        Header(0, "", "[1 of 1]", ""),
        Row("B_STRING_TYPE,", "s1999", "[1 of 1], size=1999, " + std::string(1998, 'x')),
        Row("B_STRING_TYPE,", "s2000", "[1 of 1], size=2000, DISPLAY HEX DUMP:"),
    });
    // 19 lines of 16 bytes, every separator a comma since the dump goes on, then the rest.
    for (int line = 0; line < 19; line++) {
        // The 19 lines cover 19 * 16 = 304 bytes, which leaves the 1696 of 2000 named below them.
        // The last offset is 18 * 16 = 288, written 0x000120.
        char offset[16];
        snprintf(offset, sizeof(offset), "0x%06x: ", line * 16);
        std::string cells;
        // 79 is the character y in hexadecimal.
        for (int i = 0; i < 16; i++) cells += "79,";
        expected += DumpLine(offset + cells, "yyyyyyyyyyyyyyyy");
    }
    expected += Text({
        I + "      [1696 bytes remaining of 2000]\n",
        Row("B_STRING_TYPE,", "embedded zero", "[1 of 1], size= 6, ab"),
        Row("B_STRING_TYPE,", "unterminated", "[1 of 1], size= 3, abc"),
        Row("B_STRING_TYPE,", "empty", "[1 of 1], size= 1, "),
    });
    EXPECT_SAME_TEXT(expected, Dump(&message));
}

// The width of a dump line depends on the type: 1 cell for bool and uint8, 2 for int16, 4 for
// int32, 8 for double. A comma follows a cell while more bytes come, a blank follows the last
// byte. Thus "ABC" as an int16 gives "41,42," and then "43 " with one empty cell.
TEST(InspectMessageTest, SizesThatDoNotMatchTheTypeAreDumpedInHex) {
    BMessage message;
    message.AddData("bool2", B_BOOL_TYPE, "\x01\x02", 2);
    // An item without bytes still gets one dump line, with blanks in place of its cell and
    // character.
    message.AddData("uint8 empty", B_UINT8_TYPE, "", 0);
    message.AddData("short3", B_INT16_TYPE, "ABC", 3);
    message.AddData("long3", B_INT32_TYPE, "ABC", 3);
    message.AddData("double4", B_DOUBLE_TYPE, "abcd", 4);
    message.AddData("pointer4", B_POINTER_TYPE, "abcd", 4);  // a pointer has 8 bytes here

    // Two wordings are expected. The 1- and 2-byte types name their size and end in a colon;
    // int32, double and pointer name no size and have no colon.
    const std::string sizeOf = "SIZE DIDN'T MATCH DATA TYPE SIZE OF ";
    const std::string plain = "SIZE DIDN'T MATCH DATA TYPE, DISPLAY HEX DUMP";
    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "[1 of 1]", ""),
            Row("B_BOOL_TYPE,", "bool2", "[1 of 1], size= 2, " + sizeOf + "1, DISPLAY HEX DUMP:"),
            DumpLine("0x000000: 01,", "."),
            DumpLine("0x000001: 02 ", "."),
            Row("B_UINT8_TYPE,", "uint8 empty",
                "[1 of 1], size= 0, " + sizeOf + "1, DISPLAY HEX DUMP:"),
            DumpLine("0x000000: " + Blanks(3), " "),
            Row("B_INT16_TYPE,", "short3", "[1 of 1], size= 3, " + sizeOf + "2, DISPLAY HEX DUMP:"),
            DumpLine("0x000000: 41,42,", "AB"),
            DumpLine("0x000002: 43 " + Blanks(3), "C "),
            Row("B_INT32_TYPE,", "long3", "[1 of 1], size= 3, " + plain),
            DumpLine("0x000000: 41,42,43 " + Blanks(3), "ABC "),
            Row("B_DOUBLE_TYPE,", "double4", "[1 of 1], size= 4, " + plain),
            DumpLine("0x000000: 61,62,63,64 " + Blanks(4 * 3), "abcd    "),
            Row("B_POINTER_TYPE,", "pointer4", "[1 of 1], size= 4, " + plain),
            DumpLine("0x000000: 61,62,63,64 ", "abcd"),
        }),
        Dump(&message));
}

TEST(InspectMessageTest, FieldsWithSeveralItemsAndFailedLookups) {
    BMessage message;
    // Three items under one name make one field, whose rows count "[1 of 3]" to "[3 of 3]". The
    // items whose lookup fails show a position counted from 0 instead: the second reference has
    // "[1 of 3]", the single bad message "[0 of 1]".
    message.AddInt32("numbers", 1);
    message.AddInt32("numbers", 2);
    message.AddInt32("numbers", 3);
    const entry_ref first(1, 2, "a"), third(1, 3, "b");
    message.AddRef("refs", &first);
    message.AddData("refs", B_REF_TYPE, "xyz", 3);  // too short to be a reference
    message.AddRef("refs", &third);
    message.AddData("inner", B_MESSAGE_TYPE, "junk", 4);  // not a flattened message

    // A reference or message lookup gives no byte count: the line shows the last data
    // lookup's, here the 4 bytes of "numbers". -2147483643 is B_BAD_VALUE.
    const std::string failed = "INTERNAL DATA FORMAT WAS BAD, FINDDATA RETURNED -2147483643, ";
    // A bad item doesn't end the dump: the third reference and the next field are still expected
    // after it. The text in failed ends with a blank and the rows add another, so two blanks stand
    // before the byte count.
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "[1 of 1]", ""),
                         Row("B_INT32_TYPE,", "numbers", "[1 of 3], size= 4, value=0x1 (1)"),
                         Row("B_INT32_TYPE,", "numbers", "[2 of 3], size= 4, value=0x2 (2)"),
                         Row("B_INT32_TYPE,", "numbers", "[3 of 3], size= 4, value=0x3 (3)"),
                         Row("B_REF_TYPE,", "refs", "[1 of 3], device=1, directory=2, name='a'"),
                         Row("B_REF_TYPE,", "refs", "[1 of 3], " + failed + " 4"),
                         Row("B_REF_TYPE,", "refs", "[3 of 3], device=1, directory=3, name='b'"),
                         Row("B_MESSAGE_TYPE,", "inner", "[0 of 1], " + failed + " 4"),
                     }),
                     Dump(&message));

    // The byte count starts afresh with each dump: the 4 left by the message above must not appear
    // here, where 0 is expected.
    BMessage noDataLookupYet;
    noDataLookupYet.AddData("inner", B_MESSAGE_TYPE, "junk", 4);
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "[1 of 1]", ""),
                         Row("B_MESSAGE_TYPE,", "inner", "[0 of 1], " + failed + " 0"),
                     }),
                     Dump(&noDataLookupYet));
}

TEST(InspectMessageTest, ReferencesShowDeviceDirectoryAndName) {
    BMessage message;
    // The directory number needs more than 32 bits, so a narrowed conversion would show. The
    // second reference has no name at all and is expected as name='', with its negative numbers
    // kept.
    const entry_ref file(3, 1234567890123LL, "file.txt"), unnamed(-1, -1, nullptr);
    message.AddRef("refs", &file);
    message.AddRef("refs", &unnamed);
    EXPECT_SAME_TEXT(Text({
                         Header(0, "", "[1 of 1]", ""),
                         Row("B_REF_TYPE,", "refs",
                             "[1 of 2], device=3, directory=1234567890123, name='file.txt'"),
                         Row("B_REF_TYPE,", "refs", "[2 of 2], device=-1, directory=-1, name=''"),
                     }),
                     Dump(&message));
}

// Types without a rendering of their own show the size and then a dump of 16 bytes to a line. The
// 20 bytes of "raw" fill one line and 4 cells of the next, whose other 12 are blank so that the
// characters stay aligned.
TEST(InspectMessageTest, OtherTypesAreDumpedInHex) {
    BMessage message;
    message.AddData("raw", 'abcd', "0123456789ABCDEFGHIJ", 20);
    // Bytes of 0x80 and above are expected unchanged among the characters, while the zero byte
    // becomes a dot.
    message.AddData("color", B_RGB_COLOR_TYPE, "\xff\x80\x00\xff", 4);
    // A type code with unprintable bytes is written in escapes. With quotes and comma it has 19
    // characters, one more than the column, so no fill follows it.
    message.AddData("escaped", 0x01020304, "", 0);

    EXPECT_SAME_TEXT(
        Text({
            Header(0, "", "[1 of 1]", ""),
            Row("'abcd',", "raw", "[1 of 1], size=20"),
            DumpLine("0x000000: 30,31,32,33,34,35,36,37,38,39,41,42,43,44,45,46,",
                     "0123456789ABCDEF"),
            DumpLine("0x000010: 47,48,49,4a " + Blanks(12 * 3), "GHIJ" + Blanks(12)),
            Row("B_RGB_COLOR_TYPE,", "color", "[1 of 1], size= 4"),
            DumpLine("0x000000: ff,80,00,ff " + Blanks(12 * 3), "\xff\x80.\xff" + Blanks(12)),
            Row("'\\x01\\x02\\x03\\x04',", "escaped", "[1 of 1], size= 0"),
            DumpLine("0x000000: " + Blanks(16 * 3), Blanks(16)),
        }),
        Dump(&message));
}

// The outer message is dumped at indent 2, so nested headers stand at level 3 and their items at
// level 4. The label and "[3 of 5]" are the caller's; a nested header takes its field's name and
// its own place in that field. The second reply is empty and gives a header alone.
TEST(InspectMessageTest, NestedMessagesStandInTheItemColumn) {
    BMessage first(B_REPLY);
    first.AddInt32("code", 7);
    BMessage second;
    BMessage message(B_GET_PROPERTY);
    message.AddMessage("reply", &first);
    message.AddMessage("reply", &second);

    EXPECT_SAME_TEXT(
        Text({
            Header(2, "label", "[3 of 5]", "B_GET_PROPERTY, PGET"),
            Header(3, "reply", "[1 of 2]", "B_REPLY, RPLY"),
            Units(4) + Col("B_INT32_TYPE,", "code") + "[1 of 1], size= 4, value=0x7 (7)\n",
            Header(3, "reply", "[2 of 2]", ""),
        }),
        Dump(&message, 2, "label", 3, 5));
}

TEST(InspectMessageTest, ElevenDeepShowsHeadersToLevelTenAndTheLimitLine) {
    // Level l holds "depth" and, in "child", level l + 1; the innermost is level 11.
    auto levelCode = [](int level) { return static_cast<uint32>('NST' << 8 | ('a' + level)); };
    BMessage inner(levelCode(11));
    inner.AddString("depth", "level 11");
    // Built from the inside out. Each pass wraps the message so far and then overwrites inner,
    // which works because AddMessage stores the contents and not the pointer. After the last pass
    // inner is level 0, the outermost.
    for (int level = 10; level >= 0; level--) {
        BMessage outer(levelCode(level));
        outer.AddString("depth", ("level " + std::to_string(level)).c_str());
        outer.AddMessage("child", &inner);
        inner = outer;
    }

    std::string expected;
    // Levels 0 to 10 each give a header and their "depth" string. The fixed blank in "size= "
    // holds because the sizes have one digit: "level 0" takes 8 bytes and "level 10" takes 9.
    for (int level = 0; level <= 10; level++) {
        const std::string depth = "level " + std::to_string(level);
        expected += Header(level, level == 0 ? "" : "child", "[1 of 1]",
                           std::string("NST") + static_cast<char>('a' + level));
        expected += Units(level + 1) + Col("B_STRING_TYPE,", "depth") +
                    "[1 of 1], size= " + std::to_string(depth.size() + 1) + ", " + depth + "\n";
    }
    // The innermost message is replaced by this one line, so its own header and the string "level
    // 11" must not appear.
    expected += Units(11) + Col("B_MESSAGE_TYPE,", "child") +
                "[1 of 1], MAX NUMBER OF NESTED LEVELS OF BMESSAGES ARE PRINTED\n";
    EXPECT_SAME_TEXT(expected, Dump(&inner));
}

// A code without a known name is shown by its characters alone, where B_GET_PROPERTY gives both
// name and code. For a null message the indentation is kept, but the label and the position are
// dropped.
TEST(InspectMessageTest, UnnamedEmptyAndNullMessages) {
    BMessage unnamed('abcd');
    EXPECT_SAME_TEXT(Header(0, "", "[1 of 1]", "abcd"), Dump(&unnamed));
    BMessage empty;
    EXPECT_SAME_TEXT(Header(1, "", "[1 of 1]", ""), Dump(&empty, 1));
    EXPECT_SAME_TEXT("The BMessage was NULL\n", Dump(nullptr));
    EXPECT_SAME_TEXT(Units(2) + "The BMessage was NULL\n", Dump(nullptr, 2, "label", 2, 3));
}

// Names of hundreds of characters are cut to the line buffers, and every line still ends.
TEST(InspectMessageTest, OverlongNamesAreCutAndLinesStillEnd) {
    const std::string label(1500, 'L'), field(1500, 'n');
    BMessage message;
    message.AddInt32(field.c_str(), 5);
    // Starting one character later gives a name of 1499 characters, different from the first, so
    // the double gets a field of its own.
    message.AddDouble(field.c_str() + 1, 0.5);

    // A line is cut to 1223 characters, its line end the last; a column to 999.
    const std::string header = "B_MESSAGE_TYPE,    (" + label;
    // The text before the name has 20 characters, so 979 of the name fill the column's 999; the
    // closing bracket, comma and blanks are lost. The item's value survives, since it isn't part
    // of that column. In the header everything shares one line, so its position and what are cut
    // off too.
    EXPECT_SAME_TEXT(Text({
                         header.substr(0, 1222) + "\n",
                         I + "B_INT32_TYPE,      (" + std::string(979, 'n') +
                             "[1 of 1], size= 4, value=0x5 (5)\n",
                         I + "B_DOUBLE_TYPE,     (" + std::string(979, 'n') +
                             "[1 of 1], size= 8, value=0.50000000\n",
                     }),
                     Dump(&message, 0, label.c_str()));
}

// The exported line buffer holds the row formatted last, and only on the thread that wrote it.
TEST(InspectMessageTest, RowsAreFormattedInTheThreadsOwnLineBuffer) {
    static_assert(sizeof(buf) == 1224, "the line buffer holds 1224 bytes, its zero included");
    BMessage message(B_GET_PROPERTY);
    message.AddInt32("index", 5);
    // The returned text isn't needed; the call is made for what it leaves in buf. That is the part
    // from the position on, without indentation and column.
    Dump(&message);
    EXPECT_STREQ(buf, "[1 of 1], size= 4, value=0x5 (5)\n");
    std::string seenByAnotherThread = "not read";
    // A new thread starts with its own zeroed buffer and so reads an empty string. The initial
    // "not read" tells this apart from a thread that never stored anything, and join makes the
    // result readable here.
    std::thread([&] { seenByAnotherThread = buf; }).join();
    EXPECT_EQ(seenByAnotherThread, "");
}

// Each thread formats into a line buffer of its own, so threads never see each other's lines.
TEST(InspectMessageTest, ConcurrentDumpsKeepTheirOwnLines) {
    auto work = [](char letter, std::string* failure) {
        // The last character of the code differs from thread to thread, '0' to '3', and appears in
        // the header and in the type of the "raw" row. A line taken from another thread would
        // therefore differ from the expected text.
        const uint32 code = static_cast<uint32>('ab' << 16 | 'c' << 8 | letter);
        BMessage message(code);
        message.AddData("raw", code, "x", 1);
        // The message is added to itself, so the nested copy holds what was there before the call:
        // the "raw" field and no further nesting.
        message.AddMessage("inner", &message);
        const std::string expected = Dump(&message);
        for (int i = 0; i < 500 && failure->empty(); i++) {
            if (Dump(&message) != expected) *failure = Dump(&message);
        }
    };
    // The strings exist before the threads start and the vector doesn't grow afterwards, so the
    // pointers handed out stay valid. Each thread writes to its own element, which needs no lock,
    // and the elements are read after the joins.
    std::vector<std::string> failures(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back(work, static_cast<char>('0' + t), &failures[t]);
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
}

// The mask is set before the first call, as the traces must pass it to arrive. The object's text
// travels as the details of the trace, apart from the description.
TEST(MessageTraceTest, HeadingAndItsEmptyLineThenTheDump) {
    TraceReceiver viewer;
    viewer.SetMask(3, 8);
    BMessage message(B_GET_PROPERTY);
    message.AddInt32("index", 5);
    TraceObject(3, 8, 42, "message.cpp", "Sender::Send", &message, "a message");
    // The cast gives the null pointer a type, so the call still concerns a message and yields a
    // heading with the null line below it.
    TraceObject(3, 8, 43, "message.cpp", "Sender::Send", static_cast<BMessage*>(nullptr), "");

    std::vector<ReceivedTrace> traces = viewer.ReceiveAll();
    // An assertion rather than an expectation, because the lines below index both traces.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].description, "a message");
    EXPECT_EQ(traces[0].record.line, 42u);
    EXPECT_SAME_TEXT(Text({
                         "Inspecting a BMessage:\n\n",
                         Header(0, "", "[1 of 1]", "B_GET_PROPERTY, PGET"),
                         Row("B_INT32_TYPE,", "index", "[1 of 1], size= 4, value=0x5 (5)"),
                     }),
                     traces[0].details);
    EXPECT_SAME_TEXT("Inspecting a BMessage:\n\nThe BMessage was NULL\n", traces[1].details);
}

}  // namespace
