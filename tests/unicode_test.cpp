// The Unicode block classifier: block sets by their bits, in bit order, with the header line
// for NULL and for sets that contain no named block.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "support/TextDiff.h"

namespace {

using wisp_test::Str;

// Gives an address as the header line prints it: hexadecimal, zero-padded to a width of ten that
// includes the 0x, so 0x1234 becomes 0x00001234. Longer addresses are not cut. The # flag adds no
// 0x to a zero value, so a null pointer comes out as ten plain zeros.
std::string PointerText(const void* pointer) {
    char text[32];
    snprintf(text, sizeof(text), "%#010lx",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}

// The set with the given bits: 0 to 63 in word 0, 64 to 127 in word 1.
unicode_block Bits(std::initializer_list<int> bits) {
    // Starts from the empty set and ORs bits in, so the order of the list and repeated bits make
    // no difference. Each bit must lie in 0 to 127, or a shift below is undefined.
    unicode_block blocks;
    for (int bit : bits) {
        // The constructor takes the high word first. Bit 70 gives 1 << 6, so unicode_block(0x40,
        // 0); bit 9 gives unicode_block(0, 0x200). The one must be 64 bits wide before it is
        // shifted, since a plain int could not reach bit 63.
        blocks |= bit < 64 ? unicode_block(0, uint64(1) << bit)
                           : unicode_block(uint64(1) << (bit - 64), 0);
    }
    return blocks;
}

// Runs the classifier on a fresh string, so the result holds nothing but what that one call wrote.
// The pointer may be null.
std::string Classify(unicode_block* blocks, long indent = 0, const char* prefix = "") {
    BString out;
    Inspect_Class_unicode_block(out, blocks, indent, prefix);
    return Str(out);
}

// The line contains the address of the set, so pass the same object that goes to Classify: an
// equal copy would not match. Indentation is left out, and a caller at a deeper level puts it in
// front.
std::string Header(const unicode_block* blocks, const char* prefix = "") {
    return std::string(prefix) + "[unicode_block object, ptr=" + PointerText(blocks) + "]\n";
}

TEST(InspectUnicodeBlockTest, SingleBlocksAtBothEndsOfTheTable) {
    unicode_block latin = Bits({0});
    EXPECT_SAME_TEXT(Header(&latin) + "  |  B_BASIC_LATIN_BLOCK\n", Classify(&latin));
    // Built without the helper, so the order of the two words is checked independently of Bits.
    unicode_block tibetan(0x40, 0);  // bit 70
    EXPECT_SAME_TEXT(Header(&tibetan) + "  |  B_TIBETAN_BLOCK\n", Classify(&tibetan));
}

TEST(InspectUnicodeBlockTest, SeveralBlocksInBitOrderAcrossBothWords) {
    // Listed in descending order on purpose: the output must still ascend. Bits 63 and 64 are the
    // neighbours on either side of the word boundary.
    unicode_block blocks = Bits({64, 63, 1, 0});
    EXPECT_SAME_TEXT(Header(&blocks) +
                         "  |  B_BASIC_LATIN_BLOCK\n"
                         "  |  B_LATIN1_SUPPLEMENT_BLOCK\n"
                         "  |  B_ARABIC_PRESENTATION_FORMS_A_BLOCK\n"
                         "  |  B_COMBINING_HALF_MARKS_BLOCK\n",
                     Classify(&blocks));
}

TEST(InspectUnicodeBlockTest, AllBitsNameTheSeventyOneBlocks) {
    // All 128 bits are set, but names end at bit 70, so the other 57 must add no line. A name's
    // place in the list below is its bit number counted from 0: the tenth, Cyrillic, is bit 9.
    unicode_block all(~uint64(0), ~uint64(0));
    const std::string in = "  |  ";
    EXPECT_SAME_TEXT(Header(&all) +
        in + "B_BASIC_LATIN_BLOCK\n" +
        in + "B_LATIN1_SUPPLEMENT_BLOCK\n" +
        in + "B_LATIN_EXTENDED_A_BLOCK\n" +
        in + "B_LATIN_EXTENDED_B_BLOCK\n" +
        in + "B_IPA_EXTENSIONS_BLOCK\n" +
        in + "B_SPACING_MODIFIER_LETTERS_BLOCK\n" +
        in + "B_COMBINING_DIACRITICAL_MARKS_BLOCK\n" +
        in + "B_BASIC_GREEK_BLOCK\n" +
        in + "B_GREEK_SYMBOLS_AND_COPTIC_BLOCK\n" +
        in + "B_CYRILLIC_BLOCK\n" +
        in + "B_ARMENIAN_BLOCK\n" +
        in + "B_BASIC_HEBREW_BLOCK\n" +
        in + "B_HEBREW_EXTENDED_BLOCK\n" +
        in + "B_BASIC_ARABIC_BLOCK\n" +
        in + "B_ARABIC_EXTENDED_BLOCK\n" +
        in + "B_DEVANAGARI_BLOCK\n" +
        in + "B_BENGALI_BLOCK\n" +
        in + "B_GURMUKHI_BLOCK\n" +
        in + "B_GUJARATI_BLOCK\n" +
        in + "B_ORIYA_BLOCK\n" +
        in + "B_TAMIL_BLOCK\n" +
        in + "B_TELUGU_BLOCK\n" +
        in + "B_KANNADA_BLOCK\n" +
        in + "B_MALAYALAM_BLOCK\n" +
        in + "B_THAI_BLOCK\n" +
        in + "B_LAO_BLOCK\n" +
        in + "B_BASIC_GEORGIAN_BLOCK\n" +
        in + "B_GEORGIAN_EXTENDED_BLOCK\n" +
        in + "B_HANGUL_JAMO_BLOCK\n" +
        in + "B_LATIN_EXTENDED_ADDITIONAL_BLOCK\n" +
        in + "B_GREEK_EXTENDED_BLOCK\n" +
        in + "B_GENERAL_PUNCTUATION_BLOCK\n" +
        in + "B_SUPERSCRIPTS_AND_SUBSCRIPTS_BLOCK\n" +
        in + "B_CURRENCY_SYMBOLS_BLOCK\n" +
        in + "B_COMBINING_MARKS_FOR_SYMBOLS_BLOCK\n" +
        in + "B_LETTERLIKE_SYMBOLS_BLOCK\n" +
        in + "B_NUMBER_FORMS_BLOCK\n" +
        in + "B_ARROWS_BLOCK\n" +
        in + "B_MATHEMATICAL_OPERATORS_BLOCK\n" +
        in + "B_MISCELLANEOUS_TECHNICAL_BLOCK\n" +
        in + "B_CONTROL_PICTURES_BLOCK\n" +
        in + "B_OPTICAL_CHARACTER_RECOGNITION_BLOCK\n" +
        in + "B_ENCLOSED_ALPHANUMERICS_BLOCK\n" +
        in + "B_BOX_DRAWING_BLOCK\n" +
        in + "B_BLOCK_ELEMENTS_BLOCK\n" +
        in + "B_GEOMETRIC_SHAPES_BLOCK\n" +
        in + "B_MISCELLANEOUS_SYMBOLS_BLOCK\n" +
        in + "B_DINGBATS_BLOCK\n" +
        in + "B_CJK_SYMBOLS_AND_PUNCTUATION_BLOCK\n" +
        in + "B_HIRAGANA_BLOCK\n" +
        in + "B_KATAKANA_BLOCK\n" +
        in + "B_BOPOMOFO_BLOCK\n" +
        in + "B_HANGUL_COMPATIBILITY_JAMO_BLOCK\n" +
        in + "B_CJK_MISCELLANEOUS_BLOCK\n" +
        in + "B_ENCLOSED_CJK_LETTERS_AND_MONTHS_BLOCK\n" +
        in + "B_CJK_COMPATIBILITY_BLOCK\n" +
        in + "B_HANGUL_BLOCK\n" +
        in + "B_HIGH_SURROGATES_BLOCK\n" +
        in + "B_LOW_SURROGATES_BLOCK\n" +
        in + "B_CJK_UNIFIED_IDEOGRAPHS_BLOCK\n" +
        in + "B_PRIVATE_USE_AREA_BLOCK\n" +
        in + "B_CJK_COMPATIBILITY_IDEOGRAPHS_BLOCK\n" +
        in + "B_ALPHABETIC_PRESENTATION_FORMS_BLOCK\n" +
        in + "B_ARABIC_PRESENTATION_FORMS_A_BLOCK\n" +
        in + "B_COMBINING_HALF_MARKS_BLOCK\n" +
        in + "B_CJK_COMPATIBILITY_FORMS_BLOCK\n" +
        in + "B_SMALL_FORM_VARIANTS_BLOCK\n" +
        in + "B_ARABIC_PRESENTATION_FORMS_B_BLOCK\n" +
        in + "B_HALFWIDTH_AND_FULLWIDTH_FORMS_BLOCK\n" +
        in + "B_SPECIALS_BLOCK\n" +
        in + "B_TIBETAN_BLOCK\n",
        Classify(&all));
}

TEST(InspectUnicodeBlockTest, BitsWithoutANameGiveTheHeaderAlone) {
    // The first bit after the last named one, which catches a table read one entry too far.
    unicode_block bit71 = Bits({71});
    EXPECT_SAME_TEXT(Header(&bit71), Classify(&bit71));
    unicode_block high = Bits({71, 100, 127});
    EXPECT_SAME_TEXT(Header(&high), Classify(&high));
    // An empty set is not a null one: it gets no line saying so.
    unicode_block empty;
    EXPECT_SAME_TEXT(Header(&empty), Classify(&empty));
}

TEST(InspectUnicodeBlockTest, FontPrefixAtLevelZeroAndDeeperLevels) {
    unicode_block blocks = Bits({9, 70});
    EXPECT_SAME_TEXT(Header(&blocks, "Blocks: ") +
                         "  |  B_CYRILLIC_BLOCK\n"
                         "  |  B_TIBETAN_BLOCK\n",
                     Classify(&blocks, 0, "Blocks: "));
    // Level 2 puts two indent units before the prefix, not between prefix and header, and the
    // block lines stand one unit deeper, at three.
    EXPECT_SAME_TEXT("  |    |  " + Header(&blocks, "Blocks: ") +
                         "  |    |    |  B_CYRILLIC_BLOCK\n"
                         "  |    |    |  B_TIBETAN_BLOCK\n",
                     Classify(&blocks, 2, "Blocks: "));
}

TEST(InspectUnicodeBlockTest, NullSetWritesHeaderAndNullLine) {
    // Spelled out instead of built with Header, so the null form of the pointer is checked against
    // fixed text. The newline is the prefix and comes directly before the bracket.
    EXPECT_SAME_TEXT(
        "\n[unicode_block object, ptr=0000000000]\n"
        "  |  The unicode_block was NULL.\n",
        Classify(nullptr, 0, "\n"));
}

}  // namespace
