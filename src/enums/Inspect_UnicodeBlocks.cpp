// The Unicode block classifier: the names of the blocks that a block set contains.
#include <wisp/Enums.h>

#include "inspect/InspectText.h"

namespace {

// The named blocks, X(bit, name), in bit order: bits 0 to 63 lie in word 0, bits 64 to 70 in
// word 1. Bits 71 to 127 have no name.
#define UNICODE_BLOCKS(X)                          \
    X(0, B_BASIC_LATIN_BLOCK)                      \
    X(1, B_LATIN1_SUPPLEMENT_BLOCK)                \
    X(2, B_LATIN_EXTENDED_A_BLOCK)                 \
    X(3, B_LATIN_EXTENDED_B_BLOCK)                 \
    X(4, B_IPA_EXTENSIONS_BLOCK)                   \
    X(5, B_SPACING_MODIFIER_LETTERS_BLOCK)         \
    X(6, B_COMBINING_DIACRITICAL_MARKS_BLOCK)      \
    X(7, B_BASIC_GREEK_BLOCK)                      \
    X(8, B_GREEK_SYMBOLS_AND_COPTIC_BLOCK)         \
    X(9, B_CYRILLIC_BLOCK)                         \
    X(10, B_ARMENIAN_BLOCK)                        \
    X(11, B_BASIC_HEBREW_BLOCK)                    \
    X(12, B_HEBREW_EXTENDED_BLOCK)                 \
    X(13, B_BASIC_ARABIC_BLOCK)                    \
    X(14, B_ARABIC_EXTENDED_BLOCK)                 \
    X(15, B_DEVANAGARI_BLOCK)                      \
    X(16, B_BENGALI_BLOCK)                         \
    X(17, B_GURMUKHI_BLOCK)                        \
    X(18, B_GUJARATI_BLOCK)                        \
    X(19, B_ORIYA_BLOCK)                           \
    X(20, B_TAMIL_BLOCK)                           \
    X(21, B_TELUGU_BLOCK)                          \
    X(22, B_KANNADA_BLOCK)                         \
    X(23, B_MALAYALAM_BLOCK)                       \
    X(24, B_THAI_BLOCK)                            \
    X(25, B_LAO_BLOCK)                             \
    X(26, B_BASIC_GEORGIAN_BLOCK)                  \
    X(27, B_GEORGIAN_EXTENDED_BLOCK)               \
    X(28, B_HANGUL_JAMO_BLOCK)                     \
    X(29, B_LATIN_EXTENDED_ADDITIONAL_BLOCK)       \
    X(30, B_GREEK_EXTENDED_BLOCK)                  \
    X(31, B_GENERAL_PUNCTUATION_BLOCK)             \
    X(32, B_SUPERSCRIPTS_AND_SUBSCRIPTS_BLOCK)     \
    X(33, B_CURRENCY_SYMBOLS_BLOCK)                \
    X(34, B_COMBINING_MARKS_FOR_SYMBOLS_BLOCK)     \
    X(35, B_LETTERLIKE_SYMBOLS_BLOCK)              \
    X(36, B_NUMBER_FORMS_BLOCK)                    \
    X(37, B_ARROWS_BLOCK)                          \
    X(38, B_MATHEMATICAL_OPERATORS_BLOCK)          \
    X(39, B_MISCELLANEOUS_TECHNICAL_BLOCK)         \
    X(40, B_CONTROL_PICTURES_BLOCK)                \
    X(41, B_OPTICAL_CHARACTER_RECOGNITION_BLOCK)   \
    X(42, B_ENCLOSED_ALPHANUMERICS_BLOCK)          \
    X(43, B_BOX_DRAWING_BLOCK)                     \
    X(44, B_BLOCK_ELEMENTS_BLOCK)                  \
    X(45, B_GEOMETRIC_SHAPES_BLOCK)                \
    X(46, B_MISCELLANEOUS_SYMBOLS_BLOCK)           \
    X(47, B_DINGBATS_BLOCK)                        \
    X(48, B_CJK_SYMBOLS_AND_PUNCTUATION_BLOCK)     \
    X(49, B_HIRAGANA_BLOCK)                        \
    X(50, B_KATAKANA_BLOCK)                        \
    X(51, B_BOPOMOFO_BLOCK)                        \
    X(52, B_HANGUL_COMPATIBILITY_JAMO_BLOCK)       \
    X(53, B_CJK_MISCELLANEOUS_BLOCK)               \
    X(54, B_ENCLOSED_CJK_LETTERS_AND_MONTHS_BLOCK) \
    X(55, B_CJK_COMPATIBILITY_BLOCK)               \
    X(56, B_HANGUL_BLOCK)                          \
    X(57, B_HIGH_SURROGATES_BLOCK)                 \
    X(58, B_LOW_SURROGATES_BLOCK)                  \
    X(59, B_CJK_UNIFIED_IDEOGRAPHS_BLOCK)          \
    X(60, B_PRIVATE_USE_AREA_BLOCK)                \
    X(61, B_CJK_COMPATIBILITY_IDEOGRAPHS_BLOCK)    \
    X(62, B_ALPHABETIC_PRESENTATION_FORMS_BLOCK)   \
    X(63, B_ARABIC_PRESENTATION_FORMS_A_BLOCK)     \
    X(64, B_COMBINING_HALF_MARKS_BLOCK)            \
    X(65, B_CJK_COMPATIBILITY_FORMS_BLOCK)         \
    X(66, B_SMALL_FORM_VARIANTS_BLOCK)             \
    X(67, B_ARABIC_PRESENTATION_FORMS_B_BLOCK)     \
    X(68, B_HALFWIDTH_AND_FULLWIDTH_FORMS_BLOCK)   \
    X(69, B_SPECIALS_BLOCK)                        \
    X(70, B_TIBETAN_BLOCK)

// The first constructor argument takes the bits from 64 up, the second the bits 0 to 63. Bit 5
// gives (0, 0x20); bit 70 gives (1 << 6, 0), that is (0x40, 0). The 1 must be 64 bits wide before
// it is shifted, and 64 must be subtracted for the upper word, because a shift by the full width
// of the type or more is undefined.
constexpr unicode_block BlockOfBit(int bit) {
    return bit < 64 ? unicode_block(0, uint64(1) << bit)
                    : unicode_block(uint64(1) << (bit - 64), 0);
}

// One constant per block, bearing the platform's name; all are in place once the library is
// loaded, before any formatter can run.
#define DEFINE_BLOCK(bit, name) const unicode_block name = BlockOfBit(bit);
// Expands to 71 constants, bits 0 to 70. They must stand before the table below, whose rows take
// their addresses.
UNICODE_BLOCKS(DEFINE_BLOCK)
#undef DEFINE_BLOCK

struct NamedBlock {
    // Points to one of the constants above, which last as long as the program or library does; the
    // row does not own it.
    const unicode_block* block;
    // The constant's own identifier as text, written to the dump unchanged.
    const char* name;
};

// The row for bit 9 becomes {&B_CYRILLIC_BLOCK, "B_CYRILLIC_BLOCK"}. Address and text come from
// the same token, so they cannot drift apart when the list is edited. The bit is not needed here,
// since the constant already holds it; the comma at the end separates the rows.
#define BLOCK_ROW(bit, name) {&name, #name},
// The rows keep the order of the list, and that order becomes the order of the lines in the dump.
const NamedBlock kBlocks[] = {UNICODE_BLOCKS(BLOCK_ROW)};
#undef BLOCK_ROW

constexpr wisp::Frame kBlocksFrame{"unicode_block", wisp::HeaderKind::kObject,
                                   wisp::NullLine::kFullStop, wisp::Discipline::kHeaderFirst};

}  // namespace

// Despite the singular type name, the argument is treated as a set: one line is written for each
// named block found in it. The set itself is only read.
void Inspect_Class_unicode_block(BString& out, unicode_block* blocks, long indent,
                                 const char* prefix) {
    if (!wisp::BeginInspection(out, kBlocksFrame, blocks, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));
    // The whole table is gone through without an early exit, because a set can hold several blocks
    // at once.
    for (const NamedBlock& row : kBlocks) {
        // A row's constant has a single bit, so this asks for exactly one block. A set with bits 0
        // and 9 gives B_BASIC_LATIN_BLOCK and then B_CYRILLIC_BLOCK. An empty set, or one with
        // nothing but bits from 71 up, leaves the header without any line under it.
        if (blocks->Includes(*row.block)) out << in << row.name << "\n";
    }
}
