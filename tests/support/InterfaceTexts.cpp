// Expected inspector texts shared by the interface-kit tests.
#include "support/InterfaceTexts.h"

namespace wisp_test {

// Supplies expected inspector output: a block of property lines for a header at level 0, and a
// function that moves such a block to a deeper level. Both use the same five-character unit, so a
// shifted line looks just like one nested that far. A level of zero or below leaves the text
// unchanged.
std::string IndentLines(const std::string& text, long level) {
    std::string unit;
    for (long i = 0; i < level; i++) unit += "  |  ";
    std::string indented;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The newline stays with its line, and a last line without one gets none added. At level
        // 1, "a\n\nb" is cut into "a\n", "\n" and "b", so the blank line is indented too.
        end = end == std::string::npos ? text.size() : end + 1;
        indented += unit + text.substr(start, end - start);
        start = end;
    }
    return indented;
}

// The blank after "Flags= [0]" and the two UTF-8 bytes of the degree sign are part of the text.
const char* const kPlainFontLines =
    "  |  ascent= 7.50\n"
    "  |  descent= 2.50\n"
    "  |  leading= 0.62\n"
    "  |  Blocks: [unicode_block object, ptr=LOCAL]\n"
    "  |    |  B_BASIC_LATIN_BLOCK\n"
    "  |    |  B_LATIN1_SUPPLEMENT_BLOCK\n"
    "  |    |  B_LATIN_EXTENDED_A_BLOCK\n"
    "  |    |  B_LATIN_EXTENDED_B_BLOCK\n"
    "  |    |  B_SPACING_MODIFIER_LETTERS_BLOCK\n"
    "  |    |  B_BASIC_GREEK_BLOCK\n"
    "  |    |  B_GREEK_SYMBOLS_AND_COPTIC_BLOCK\n"
    "  |    |  B_CYRILLIC_BLOCK\n"
    "  |    |  B_GENERAL_PUNCTUATION_BLOCK\n"
    "  |    |  B_CURRENCY_SYMBOLS_BLOCK\n"
    "  |    |  B_LETTERLIKE_SYMBOLS_BLOCK\n"
    "  |    |  B_ARROWS_BLOCK\n"
    "  |    |  B_MATHEMATICAL_OPERATORS_BLOCK\n"
    "  |  BoundingBox: [BRect object, ptr=LOCAL]\n"
    "  |    |  Left= -2.50\n"
    "  |    |  Top= -10.00\n"
    "  |    |  Right= 12.50\n"
    "  |    |  Bottom= 2.50\n"
    "  |    |  IsValid= True\n"
    "  |    |  Width= 15.00\n"
    "  |    |  IntegerWidth= 15\n"
    "  |    |  Height= 12.50\n"
    "  |    |  IntegerHeight= 13\n"
    "  |  Direction: [font_direction enum, 0000000000] B_FONT_LEFT_TO_RIGHT\n"
    "  |  IsFixed= False\n"
    "  |  IsFullAndHalfFixed= False\n"
    "  |  Face= [64], B_REGULAR_FACE\n"
    "  |  FileFormat: [font_file_format enum, 0000000000] B_TRUETYPE_WINDOWS\n"
    "  |  Family= Swis721 BT\n"
    "  |  Style= Roman\n"
    "  |  Flags= [0] \n"
    "  |  Rotation= 0.00\n"
    "  |  Shear= 90.00\xC2\xB0\n"
    "  |  Size= 10.00\n"
    "  |  Spacing= [0], B_CHAR_SPACING\n"
    "  |  Encoding= [0], B_UNICODE_UTF8 (UTF-8)\n";

}  // namespace wisp_test
