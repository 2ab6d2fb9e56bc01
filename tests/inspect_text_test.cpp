// The shared text shapes of the inspectors, hex output and the placeholder inspectors.
#include <AppDefs.h>
#include <Wisp.h>
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "../src/inspect/InspectText.h"
#include "support/TextDiff.h"

namespace {

using wisp_test::Str;

// One level of indentation, written out rather than taken from g_pIndentation: a changed constant
// then fails the tests instead of moving both sides of a comparison.
const std::string kUnit = "  |  ";

// A count of zero or less gives an empty text, which matches what wisp::Indentation returns for
// such levels.
std::string Units(int count) {
    std::string text;
    for (int i = 0; i < count; i++) text += kUnit;
    return text;
}

// A pointer's text as a header shows it, computed apart from GetHexString.
std::string PointerText(const void* pointer) {
    char text[32];
    // The # flag writes 0x for a non-zero value only, and the width of 10 includes that prefix:
    // 0x1234 gives 0x00001234, null gives ten zeros. Longer addresses simply run past the width.
    snprintf(text, sizeof(text), "%#010lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

TEST(GetHexStringTest, LongFormIsLow32BitsWithPrefixOnlyForNonZero) {
    struct Case {
        long value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0000000000"},           {0x1234, "0x00001234"},  {255, "0x000000ff"},
        {-1, "0xffffffff"},          {0x7fffffff, "0x7fffffff"}, {0x80000000L, "0x80000000"},
        {0x100000001L, "0x00000001"},  // the high half of a 64-bit long is not a code's
    };
    for (const Case& c : cases) {
        // Exactly ten characters and the terminator. The long form never needs more, because it
        // drops everything above the low 32 bits.
        char buffer[11];
        int count = GetHexString(buffer, c.value);
        EXPECT_STREQ(buffer, c.expected) << c.value;
        // The result counts the characters without the terminator. It is 10 for zero too, where
        // two more zeros stand in place of the prefix.
        EXPECT_EQ(count, 10) << c.value;
    }
}

// A literal 0 fits both the long and the pointer form; it, and every other integer type, must
// compile and take the long form.
TEST(GetHexStringTest, IntegersOfEveryTypeTakeTheLongForm) {
    // Large enough for the pointer form as well, so a call that picked the wrong overload would
    // fail its comparison and not overrun the buffer.
    char buffer[19];
    GetHexString(buffer, 0);
    EXPECT_STREQ(buffer, "0000000000");
    GetHexString(buffer, 255);
    EXPECT_STREQ(buffer, "0x000000ff");
    GetHexString(buffer, static_cast<uint32>(0xFFFFFFFFu));
    EXPECT_STREQ(buffer, "0xffffffff");
    // The sign is extended on the way to long, so all 32 bits shown are set; the text is not
    // 0x0000ffff.
    GetHexString(buffer, static_cast<int16>(-1));
    EXPECT_STREQ(buffer, "0xffffffff");
    // Ten hex digits go in and the upper two, 12, are cut off.
    GetHexString(buffer, static_cast<unsigned long long>(0x1234567890ULL));
    EXPECT_STREQ(buffer, "0x34567890");
    // A multi-character constant is an int with one byte per letter, the first one highest: 42,
    // 4f, 4f, 4c.
    GetHexString(buffer, 'BOOL');
    EXPECT_STREQ(buffer, "0x424f4f4c");
    GetHexString(buffer, B_CONTROL_INVOKED);  // an enumerator
    EXPECT_STREQ(buffer, "0x4349564b");
}

TEST(GetHexStringTest, PointerFormShowsTheWholeAddress) {
    struct Case {
        uintptr_t value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0000000000"},
        {0x1234, "0x00001234"},
        {0x7ffd1234abcdULL, "0x7ffd1234abcd"},
        {0xffffffffffffffffULL, "0xffffffffffffffff"},
    };
    for (const Case& c : cases) {
        char buffer[19];
        // Unlike the long form, the length varies: at least eight digits, then as many as the
        // address needs. 0x7ffd1234abcd takes 14 characters, and all bits set take 18, which with
        // the terminator fill the 19 bytes.
        int count = GetHexString(buffer, reinterpret_cast<const void*>(c.value));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(count, static_cast<int>(strlen(c.expected)));
    }
    int local = 0;
    char buffer[19];
    GetHexString(buffer, &local);
    EXPECT_EQ(std::string(buffer), PointerText(&local));
}

// Returns only what HexDump wrote. The buffer starts with seven known characters, which must still
// be there afterwards and are then cut off. Width comes before indentation here, but after it in
// HexDump.
std::string Dump(const void* data, long size, long width, const char* indentation = "") {
    BString out("before|");
    BString indent(indentation);
    HexDump(data, size, out, indent, width);
    std::string text = Str(out);
    EXPECT_EQ(text.compare(0, 7, "before|"), 0) << "the dump only appends";
    return text.substr(7);
}

TEST(HexDumpTest, NoBytesStillWritesOneEmptyLine) {
    // The offset, a filler of three blanks per cell, " |", a blank per cell and "|\n".
    EXPECT_SAME_TEXT(std::string("      0x000000: ") + "            " + " |" + "    " + "|\n",
                     Dump("", 0, 4));
    // Null data counts as no bytes whatever the size says: the 7 is not used, and no line about
    // remaining bytes appears. At width 2 the filler is six blanks and the character column two.
    EXPECT_SAME_TEXT(std::string("      0x000000: ") + "      " + " |" + "  " + "|\n",
                     Dump(nullptr, 7, 2));
}

// Byte 43 ends its line but not the data, so it keeps its comma. Byte 44 is the last of all and
// gets a blank instead; three missing cells add nine blanks and the separator one more, eleven in
// all, so the bars of both lines stand in the same column.
TEST(HexDumpTest, PartialLastLineIsFilledAndOnlyTheLastByteHasABlank) {
    const char bytes[] = {'A', 'B', 0, 'C', 'D'};
    EXPECT_SAME_TEXT(
        "  |        0x000000: 41,42,00,43, |AB.C|\n"
        "  |        0x000004: 44           |D   |\n",
        Dump(bytes, 5, 4, "  |  "));
}

// The bytes 0x20 and 0x1f become dots, while 0x7f, 0x80 and 0xff pass through unchanged. The
// comparison has to be unsigned: as signed characters 0x80 and 0xff are negative and would count
// as controls.
TEST(HexDumpTest, CharacterColumnHidesBlanksAndControlsOnly) {
    const unsigned char bytes[] = {0x20, 0x21, 0x7F, 0x80, 0x1F, 0xFF};
    EXPECT_SAME_TEXT("      0x000000: 20,21,7f,80,1f,ff  |.!\x7F\x80.\xFF|\n",
                     Dump(bytes, 6, 6));
}

TEST(HexDumpTest, NineteenLinesAtMostThenTheCountNotShown) {
    const char* letters = "abcdefghijklmnopqrstu";
    // Holds the lines for offsets 0 to 0x11, which are the same in every case. The line at offset
    // 0x12 is added by each comparison, since its separator depends on whether more data follows.
    const std::string nineteenLines =
        "      0x000000: 61, |a|\n      0x000001: 62, |b|\n      0x000002: 63, |c|\n"
        "      0x000003: 64, |d|\n      0x000004: 65, |e|\n      0x000005: 66, |f|\n"
        "      0x000006: 67, |g|\n      0x000007: 68, |h|\n      0x000008: 69, |i|\n"
        "      0x000009: 6a, |j|\n      0x00000a: 6b, |k|\n      0x00000b: 6c, |l|\n"
        "      0x00000c: 6d, |m|\n      0x00000d: 6e, |n|\n      0x00000e: 6f, |o|\n"
        "      0x00000f: 70, |p|\n      0x000010: 71, |q|\n      0x000011: 72, |r|\n";
    EXPECT_SAME_TEXT(nineteenLines + "      0x000012: 73  |s|\n", Dump(letters, 19, 1));
    // With a twentieth byte the one at 0x12 is no longer the last of the data, so its blank turns
    // back into a comma although nothing is printed after it but the count.
    EXPECT_SAME_TEXT(nineteenLines + "      0x000012: 73, |s|\n      [1 bytes remaining of 20]\n",
                     Dump(letters, 20, 1));

    // The line with the count takes the caller's indentation too, and its number is the size less
    // the 19 bytes shown: 21 - 19 = 2.
    std::string more = Dump(letters, 21, 1, "--");
    EXPECT_NE(more.find("--      0x000012: 73, |s|\n--      [2 bytes remaining of 21]\n"),
              std::string::npos)
        << more;
}

// 304 bytes fill 19 lines of 16 exactly, so neither a count nor an empty line may follow. The last
// line starts at 18 * 16 = 288, which is 0x120.
TEST(HexDumpTest, FullLinesAtWidthSixteenAndExactMultiple) {
    std::string data(16 * 19, 'x');
    std::string text = Dump(data.data(), static_cast<long>(data.size()), 16);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_EQ(text.find("remaining"), std::string::npos);
    const std::string lastLine =
        "      0x000120: 78,78,78,78,78,78,78,78,78,78,78,78,78,78,78,78  |xxxxxxxxxxxxxxxx|\n";
    EXPECT_SAME_TEXT(lastLine, text.substr(text.size() - lastLine.size()));
}

// Not even the empty line that a dump of no bytes writes at a valid width.
TEST(HexDumpTest, WidthOfZeroOrLessWritesNothing) {
    EXPECT_SAME_TEXT("", Dump("abc", 3, 0));
    EXPECT_SAME_TEXT("", Dump("abc", 3, -4));
}

TEST(InspectTextTest, IndentationCountsUnitsAndIgnoresLevelsBelowOne) {
    EXPECT_SAME_TEXT("", Str(wisp::Indentation(0)));
    EXPECT_SAME_TEXT("", Str(wisp::Indentation(-2)));
    EXPECT_SAME_TEXT(Units(3), Str(wisp::Indentation(3)));
    // Property lines: one unit more than the header's indentation, which has none below 1.
    EXPECT_EQ(wisp::PropertyLevel(3), 4);
    EXPECT_EQ(wisp::PropertyLevel(0), 1);
    // A level below zero counts as zero before the unit is added, so -2 gives 1 and not -1.
    EXPECT_EQ(wisp::PropertyLevel(-2), 1);
}

TEST(InspectTextTest, HeadersOfObjectStructAndEnum) {
    BString out;
    int object = 0;
    wisp::AppendHeader(out, 1, "Label: ", "BThing", &object);
    wisp::AppendHeader(out, 0, "", "app_info", nullptr, wisp::HeaderKind::kStruct);
    // An enum header ends after the bracket and a blank, with the line still open: the caller adds
    // the name of the value and the newline. The headers of objects and structs end their own
    // line.
    wisp::AppendEnumHeader(out, 2, "Feel: ", "window_feel", 3);
    out << "B_MODAL_ALL_WINDOW_FEEL\n";
    wisp::AppendEnumHeader(out, 0, "", "orientation", 0);
    EXPECT_SAME_TEXT(kUnit + "Label: [BThing object, ptr=" + PointerText(&object) + "]\n" +
                         "[app_info struct, ptr=0000000000]\n" + Units(2) +
                         "Feel: [window_feel enum, 0x00000003] B_MODAL_ALL_WINDOW_FEEL\n" +
                         "[orientation enum, 0000000000] ",
                     Str(out));
}

// Header first writes the header even for null, then the null line one unit deeper. Test first
// writes the null line alone, at the header's own level. The unindented form does the same but
// ignores the level. In each the result is false for null and true otherwise, and the frame's
// NullLine decides on the full stop.
TEST(InspectTextTest, DisciplinesForNullAndNonNullObjects) {
    using wisp::Discipline;
    using wisp::HeaderKind;
    using wisp::NullLine;
    const wisp::Frame headerFirst{"BLooper", HeaderKind::kObject, NullLine::kFullStop,
                                  Discipline::kHeaderFirst};
    const wisp::Frame testFirst{"BInvoker", HeaderKind::kObject, NullLine::kPlain,
                                Discipline::kTestFirst};
    const wisp::Frame unindented{"BNode", HeaderKind::kObject, NullLine::kFullStop,
                                 Discipline::kTestFirstUnindented};
    struct Case {
        const wisp::Frame* frame;
        bool null;
        long level;
        bool expectedResult;
        std::string expected;
    };
    int object = 0;
    const std::string ptr = PointerText(&object);
    // The label, here a newline, goes between the indentation and the bracket. At level 2 the two
    // units therefore stand on a line of their own and the header starts at the left edge.
    const Case cases[] = {
        {&headerFirst, true, 0, false, "\n[BLooper object, ptr=0000000000]\n  |  The BLooper was NULL.\n"},
        {&headerFirst, true, 2, false,
         Units(2) + "\n[BLooper object, ptr=0000000000]\n" + Units(3) + "The BLooper was NULL.\n"},
        {&headerFirst, false, 1, true, kUnit + "\n[BLooper object, ptr=" + ptr + "]\n"},
        {&headerFirst, true, -2, false,
         "\n[BLooper object, ptr=0000000000]\n" + kUnit + "The BLooper was NULL.\n"},
        {&testFirst, true, 2, false, Units(2) + "The BInvoker was NULL\n"},
        {&testFirst, false, 2, true, Units(2) + "\n[BInvoker object, ptr=" + ptr + "]\n"},
        {&unindented, true, 3, false, "The BNode was NULL.\n"},
        {&unindented, false, -1, true, "\n[BNode object, ptr=" + ptr + "]\n"},
    };
    for (const Case& c : cases) {
        BString out;
        bool result = wisp::BeginInspection(out, *c.frame, c.null ? nullptr : &object, c.level, "\n");
        EXPECT_EQ(result, c.expectedResult) << c.frame->typeName << " " << c.level;
        EXPECT_SAME_TEXT(c.expected, Str(out));
    }
}

TEST(InspectTextTest, PropertyLines) {
    BString out;
    // The property functions take finished indentation text and not a level, so one text serves
    // all the lines of an object.
    BString in = wisp::Indentation(1);
    wisp::AppendProperty(out, in, "Name= ", "main");
    // The cast selects the overload for C strings; a null one is written as NULL.
    wisp::AppendProperty(out, in, "Title= ", static_cast<const char*>(nullptr));
    wisp::AppendProperty(out, in, "Label= ", BString("ok"));
    wisp::AppendProperty(out, in, "CountLocks= ", static_cast<int32>(-3));
    // Must stay unsigned: printed as a signed number this would read -1.
    wisp::AppendProperty(out, in, "Flags= ", static_cast<uint32>(0xFFFFFFFFu));
    wisp::AppendProperty(out, in, "Size= ", static_cast<int64>(1) << 40);
    wisp::AppendProperty(out, in, "Value= ", 1.5f);
    wisp::AppendBoolProperty(out, in, "IsLocked= ", true);
    wisp::AppendBoolProperty(out, in, "IsHidden= ", false);
    wisp::AppendNullProperty(out, in, "LabelView= ");
    int child = 0;
    wisp::AppendSubObjectHeader(out, in, "GetSupportedSuites: ", "BMessage", &child);
    EXPECT_SAME_TEXT(kUnit + "Name= main\n" + kUnit + "Title= NULL\n" + kUnit + "Label= ok\n" +
                         kUnit + "CountLocks= -3\n" + kUnit + "Flags= 4294967295\n" + kUnit +
                         "Size= 1099511627776\n" + kUnit + "Value= 1.50\n" + kUnit +
                         "IsLocked= True\n" + kUnit + "IsHidden= False\n" + kUnit +
                         "LabelView= NULL\n" + kUnit +
                         "GetSupportedSuites: [BMessage object, ptr=" + PointerText(&child) + "]\n",
                     Str(out));
}

TEST(InspectTextTest, FailedAccessorStandsOneLevelDeeper) {
    BString out;
    // The level is that of the object's header, so 1 gives two units. The code is shown signed and
    // in hex; B_NO_MEMORY is the lowest 32-bit value, hence -2147483648 beside 0x80000000.
    wisp::AppendFailure(out, 1, "GetAppInfo: failed, ", B_NO_MEMORY);
    EXPECT_SAME_TEXT(Units(2) + "GetAppInfo: failed, (-2147483648 or 0x80000000) B_NO_MEMORY, Out of memory\n",
                     Str(out));
}

// Each name brings its own separator, and names appear in table order. The last one has a comma
// but no blank, so a list that ends with it has no blank before the newline.
const wisp::FlagName kWindowFlags[] = {
    {0x1, "B_NOT_MOVABLE, "},
    {0x20, "B_NOT_ZOOMABLE, "},
    {0x8000, "B_ASYNCHRONOUS_CONTROLS,"},
};

// The separator after the number carries a comma too. For 0x21 the comma after B_NOT_ZOOMABLE
// goes; for 0 and 0x40 no name is written, so the comma after the bracket is the last one and goes
// instead. The blank behind a removed comma stays.
TEST(InspectTextTest, FlagListRemovesTheLastCommaOfTheWholeBuffer) {
    struct Case {
        uint32 value;
        std::string expected;
    };
    const Case cases[] = {
        {0, "Flags= [0] \n"},
        {0x1, "Flags= [1], B_NOT_MOVABLE \n"},
        {0x21, "Flags= [33], B_NOT_MOVABLE, B_NOT_ZOOMABLE \n"},
        {0x8021, "Flags= [32801], B_NOT_MOVABLE, B_NOT_ZOOMABLE, B_ASYNCHRONOUS_CONTROLS\n"},
        {0x40, "Flags= [64] \n"},  // a bit without a name shows in the number only
    };
    for (const Case& c : cases) {
        BString out;
        wisp::AppendFlagList(out, wisp::Indentation(0), "Flags= [", c.value, "], ", kWindowFlags);
        EXPECT_SAME_TEXT(c.expected, Str(out));
    }
}

TEST(InspectTextTest, FlagNamesWithoutBracketTakeTheCommaOfTheHeader) {
    const wisp::FlagName modeBits[] = {{0x100, "S_IRUSR, "}, {0x001, "S_IXOTH,"}};
    BString out("[mode_t flag, 0x00000101] ");
    wisp::AppendFlagNames(out, 0x101, modeBits);
    wisp::EndFlagList(out);
    EXPECT_SAME_TEXT("[mode_t flag, 0x00000101] S_IRUSR, S_IXOTH\n", Str(out));

    // The assignment drops the earlier text, so the only comma left is the one inside the header.
    // With no names to follow, EndFlagList removes that one.
    out = "[mode_t flag, 0000000000] ";
    wisp::AppendFlagNames(out, 0, modeBits);
    wisp::EndFlagList(out);
    EXPECT_SAME_TEXT("[mode_t flag 0000000000] \n", Str(out));
}

TEST(InspectTextTest, FindNameByExactValue) {
    constexpr wisp::Named<int32> kCaps[] = {{0, "B_ROUND_CAP"}, {3, "B_BUTT_CAP"}};
    EXPECT_STREQ(wisp::FindName(kCaps, 3), "B_BUTT_CAP");
    // 1 lies between the two values of the table: there is no nearest match, and a caller has to
    // expect null.
    EXPECT_EQ(wisp::FindName(kCaps, 1), nullptr);
}

TEST(InspectTextTest, SharedConstantTexts) {
    EXPECT_STREQ(g_pIndentation, "  |  ");
    EXPECT_STREQ(g_pNewline, "\n");
    // The truth texts bring their own newline, so whoever appends one must not add another.
    EXPECT_STREQ(pTrue, "True\n");
    EXPECT_STREQ(pFalse, "False\n");
    EXPECT_STREQ(g_pFailedWithError, " failed with error ");
}

// These inspectors write the header for null as well, and the second line always stands one unit
// below it. Their null line has no full stop.
TEST(PlaceholderInspectorTest, HeaderThenNotCodedOrNullLine) {
    BLocker locker;
    BQuery* noQuery = nullptr;
    BMidi midi;
    struct Case {
        std::string actual;
        std::string expected;
    };
    BString lockerText, queryText, midiText, negativeText, bitmapText, blockText, stringText;
    Inspect_BLocker(lockerText, &locker, 2, "");
    Inspect_BQuery(queryText, noQuery, 0, "\n");
    Inspect_BMidi(midiText, &midi, 0, "\n");
    Inspect_BSynth(negativeText, nullptr, -5, "Synth: ");
    TranslatorBitmap bitmap{};
    // The header says object for this type too, although it is a plain struct.
    Inspect_Structs_TranslatorBitmap(bitmapText, &bitmap, 1, "");
    unicode_block blocks(0, 1);
    Inspect_unicode_block(blockText, &blocks, 0, "");
    BString string("text");
    // Only the address of the string is shown; its content, text, does not appear in the output.
    Inspect_BString(stringText, &string, 0, "");
    const Case cases[] = {
        {Str(lockerText), Units(2) + "[BLocker object, ptr=" + PointerText(&locker) + "]\n" +
                              Units(3) + "not coded in this release!\n"},
        {Str(queryText), "\n[BQuery object, ptr=0000000000]\n" + kUnit + "The BQuery was NULL\n"},
        {Str(midiText), "\n[BMidi object, ptr=" + PointerText(&midi) + "]\n" + kUnit +
                            "not coded in this release!\n"},
        // No indentation for the header, one unit for the line below it.
        {Str(negativeText), "Synth: [BSynth object, ptr=0000000000]\n" + kUnit +
                                "The BSynth was NULL\n"},
        {Str(bitmapText), kUnit + "[TranslatorBitmap object, ptr=" + PointerText(&bitmap) + "]\n" +
                              Units(2) + "not coded in this release!\n"},
        {Str(blockText), "[unicode_block object, ptr=" + PointerText(&blocks) + "]\n" + kUnit +
                             "not coded in this release!\n"},
        {Str(stringText), "[BString object, ptr=" + PointerText(&string) + "]\n" + kUnit +
                              "not coded in this release!\n"},
    };
    for (const Case& c : cases) EXPECT_SAME_TEXT(c.expected, c.actual);
}

TEST(PlaceholderInspectorTest, AppendsWithoutTouchingEarlierText) {
    // The comma is the point of this text: ending a flag list would remove it, while a placeholder
    // inspector must leave it alone.
    BString out("earlier,\n");
    Inspect_BGLView(out, nullptr, 0, "");
    EXPECT_SAME_TEXT("earlier,\n[BGLView object, ptr=0000000000]\n  |  The BGLView was NULL\n",
                     Str(out));
}

}  // namespace
