// BMessage::PrintToStream's whole text for values at their edges, for nesting past its limit and
// for fields far larger than the dump's buffer; and the dump of fields given without a message.
#include <Entry.h>
#include <Message.h>
#include <Rect.h>
#include <WispMessageDump.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/TextDiff.h"

namespace {

// Runs the callable between the start and the end of googletest's stdout capture and returns what
// it wrote. Only one capture can be open at a time, so calls must follow one another and not nest.
template <typename Print>
std::string Printed(Print print) {
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}

std::string Dump(const BMessage& message) {
    return Printed([&] { message.PrintToStream(); });
}

TEST(MessagePrintTest, ValuesAtTheirEdges) {
    // The code is read from its high byte down: 01, 'A', 'B', then 0x20, a space that is printed
    // as it is.
    BMessage message(0x01414220);  // unprintable bytes of a code show as \xNN
    // Items added under one name join one field, so these five print as float[0] to float[4].
    message.AddFloat("float", std::numeric_limits<float>::quiet_NaN());
    message.AddFloat("float", -std::numeric_limits<float>::infinity());
    message.AddFloat("float", -0.0f);
    message.AddFloat("float", std::numeric_limits<float>::denorm_min());
    // Six significant digits are shown; 123456.5 lies halfway and goes to the even 123456.
    message.AddFloat("float", 123456.5f);
    message.AddDouble("double", -std::numeric_limits<double>::quiet_NaN());
    message.AddDouble("double", 1e300);
    message.AddDouble("double", 0.0001);
    // The same rounding meets an odd digit here: 999999.5 goes up to 1000000, shown as 1e+06.
    message.AddDouble("double", 999999.5);
    // Coordinates show one decimal. 0.05f is stored slightly above 0.05 and so gives 0.1, while
    // the zero keeps its sign.
    message.AddPoint("point", BPoint(-0.0f, 0.05f));
    // -0.25 is an exact tie and rounds to -0.2; the largest float is written out in full, without
    // an exponent.
    message.AddRect("rect", BRect(std::numeric_limits<float>::max(), -0.25f, INFINITY, NAN));
    message.AddInt8("int8", -128);
    message.AddUInt16("uint16", 65535);
    message.AddInt32("int32", std::numeric_limits<int32>::min());
    message.AddInt64("int64", std::numeric_limits<int64>::min());
    message.AddUInt64("uint64", std::numeric_limits<uint64>::max());
    message.AddBool("bool", false);
    // Eight bytes count the inner zero and the literal's own closing one. The dump gives size 8
    // but its text ends at the first zero.
    message.AddData("string", B_STRING_TYPE, "cut\0off", 8);
    message.AddData("string", B_STRING_TYPE, "open", 4);  // no zero at its end: hex
    // Two bytes are too few for an int32, so the item shows as hex.
    message.AddData("short", B_INT32_TYPE, "\x01\x02", 2);
    // The name's 0x01 byte comes out raw, whereas the unprintable bytes of the type code are
    // escaped. With no data the line ends right after the colon and space.
    message.AddData("\x01odd", 0x7F000A41, "", 0);
    // One byte more than the 32 that the dump shows before it ends the line with dots.
    const std::string raw(33, '\xAB');
    message.AddData("raw", B_RAW_TYPE, raw.data(), static_cast<ssize_t>(raw.size()));
    // A null name prints as an empty one. The size of 13 is 4 bytes of device, 8 of directory and
    // the name's closing zero.
    entry_ref ref(-1, -2, nullptr);
    message.AddRef("ref", &ref);
    BMessage inner('in\x7Fr');
    // With the top bit set, the value must print as 2147483649 and not as a negative number.
    inner.AddUInt32("mask", 0x80000001u);
    message.AddMessage("inner", &inner);
    message.AddData("inner", B_MESSAGE_TYPE, "junk", 4);  // not a message: hex

    EXPECT_SAME_TEXT(
        "BMessage('\\x01AB ') {\n"
        "    float[0], type = 'FLOT', size = 4: nan\n"
        "    float[1], type = 'FLOT', size = 4: -inf\n"
        "    float[2], type = 'FLOT', size = 4: -0\n"
        "    float[3], type = 'FLOT', size = 4: 1.4013e-45\n"
        "    float[4], type = 'FLOT', size = 4: 123456\n"
        "    double[0], type = 'DBLE', size = 8: -nan\n"
        "    double[1], type = 'DBLE', size = 8: 1e+300\n"
        "    double[2], type = 'DBLE', size = 8: 0.0001\n"
        "    double[3], type = 'DBLE', size = 8: 1e+06\n"
        "    point[0], type = 'BPNT', size = 8: BPoint(x:-0.0, y:0.1)\n"
        "    rect[0], type = 'RECT', size = 16: "
        "BRect(l:340282346638528859811704183484516925440.0, t:-0.2, r:inf, b:nan)\n"
        "    int8[0], type = 'BYTE', size = 1: -128\n"
        "    uint16[0], type = 'USHT', size = 2: 65535\n"
        "    int32[0], type = 'LONG', size = 4: -2147483648 (0x80000000)\n"
        "    int64[0], type = 'LLNG', size = 8: -9223372036854775808\n"
        "    uint64[0], type = 'ULLG', size = 8: 18446744073709551615\n"
        "    bool[0], type = 'BOOL', size = 1: false\n"
        "    string[0], type = 'CSTR', size = 8: \"cut\"\n"
        "    string[1], type = 'CSTR', size = 4: 6f 70 65 6e\n"
        "    short[0], type = 'LONG', size = 2: 01 02\n"
        "    \x01odd[0], type = '\\x7f\\x00\\x0aA', size = 0: \n"
        "    raw[0], type = 'RAWT', size = 33: ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab "
        "ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ...\n"
        "    ref[0], type = 'RREF', size = 13: entry_ref(device=-1, directory=-2, name=\"\")\n"
        "    inner[0], type = 'MSGG', size = 44: \n"
        "        BMessage('in\\x7fr') {\n"
        "            mask[0], type = 'ULNG', size = 4: 2147483649 (0x80000001)\n"
        "        }\n"
        "    inner[1], type = 'MSGG', size = 4: 6a 75 6e 6b\n"
        "}\n",
        Dump(message));
}

// Each level is two indents deeper than its parent; from depth 32 on, a message shows as "...".
TEST(MessagePrintTest, NestingPastTheLimitShowsDots) {
    BMessage message('deep');
    // Each round wraps the message so far in a new one, so 20 rounds give 21 nested messages,
    // level 0 outermost.
    for (int level = 0; level < 20; level++) {
        BMessage outer('deep');
        outer.AddMessage("m", &message);
        message = outer;
    }
    const std::string printed = Dump(message);
    size_t heads = 0;
    for (size_t at = printed.find("BMessage("); at != std::string::npos;
         at = printed.find("BMessage(", at + 1)) {
        heads++;
    }
    // Level n has its head at indent 2n, so levels 0 to 16 print heads at indents 0 to 32, which
    // makes 17.
    EXPECT_EQ(heads, 17u);
    // The fields of level 16 stand one indent below their head, at 33 indents of four spaces. This
    // one holds level 17, the first to be cut.
    const std::string cut = std::string(33 * 4, ' ') + "m[0], type = 'MSGG', size = ";
    const size_t line = printed.find(cut);
    ASSERT_NE(line, std::string::npos) << printed;
    EXPECT_EQ(printed.compare(printed.find(": ", line), 6, ": ...\n"), 0) << printed;
    EXPECT_EQ(printed.substr(printed.size() - 2), "}\n");
}

// A name and a text many times the dump's buffer come out whole, across its chunks.
TEST(MessagePrintTest, FieldsLargerThanTheBufferComeOutWhole) {
    std::string name(5000, 'n');
    // A lone mark at the end of the first 4096 bytes shows up lost or shifted parts that equal
    // letters would hide.
    name[4095] = 'X';
    std::string text(3 * 1024 * 1024 + 7, 't');
    // The marks differ from one to the next: offsets 0, 4093 and 8186 get 'a', 'l' and 'w'. A
    // chunk dropped, repeated or swapped therefore changes the text.
    for (size_t i = 0; i < text.size(); i += 4093) text[i] = static_cast<char>('a' + i % 26);
    BMessage message('big ');
    message.AddString(name.c_str(), text.c_str());
    message.AddInt32("after", 7);
    // The printed size is one more than the text's length, for the terminating zero.
    const std::string expected = "BMessage('big ') {\n    " + name +
                                 "[0], type = 'CSTR', size = " + std::to_string(text.size() + 1) +
                                 ": \"" + text +
                                 "\"\n    after[0], type = 'LONG', size = 4: 7 (0x7)\n}\n";
    const std::string printed = Dump(message);
    // Sizes come first, and the texts are compared as a bool, so a failure does not print
    // megabytes.
    ASSERT_EQ(printed.size(), expected.size());
    EXPECT_TRUE(printed == expected);
}

// The items print as the message that AddData builds from them prints, also where that message
// differs from the list: a repeated name joins one field, a nested message is decoded.
TEST(MessagePrintTest, ItemsPrintAsTheMessageBuiltFromThem) {
    BMessage inner('innr');
    inner.AddString("deep", "inside");
    // The items below only point at this buffer and at the two numbers, which must outlive the
    // loop.
    std::string flat(static_cast<size_t>(inner.FlattenedSize()), '\0');
    ASSERT_EQ(inner.Flatten(flat.data(), static_cast<ssize_t>(flat.size())), B_OK);
    const int32 value = -5;
    const double number = 2.5;
    using Items = std::vector<wisp_dump_item>;
    // In the third list "a" returns after "b": the built message prints a[0], a[1], then b[0], and
    // the item list has to match that order.
    const Items cases[] = {
        {},
        {{"P", B_RAW_TYPE, "\x00\x01\xff", 3},
         {"F", B_STRING_TYPE, "file.cpp", 9},
         {"X", B_STRING_TYPE, "", 1},
         {"n", B_INT32_TYPE, &value, sizeof(value)},
         {"d", B_DOUBLE_TYPE, &number, sizeof(number)}},
        {{"a", B_STRING_TYPE, "one", 4},
         {"b", B_INT32_TYPE, &value, 4},
         {"a", B_STRING_TYPE, "two", 4}},
        {{"m", B_MESSAGE_TYPE, flat.data(), static_cast<ssize_t>(flat.size())}},
    };
    for (const Items& items : cases) {
        BMessage built('what');
        for (const wisp_dump_item& item : items) {
            ASSERT_EQ(built.AddData(item.name, item.type, item.data, item.size), B_OK);
        }
        // This capture is finished before Dump opens its own below.
        const std::string printed = Printed([&] {
            wisp_print_message_items('what', items.data(), static_cast<int32>(items.size()));
        });
        EXPECT_SAME_TEXT(Dump(built), printed);
    }
}

}  // namespace
