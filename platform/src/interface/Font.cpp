// BFont over a fixed table of installed families: what a display server would know about
// each family (styles, direction, format, fixedness, covered blocks, proportions).
#include <Font.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>
#include <iterator>

namespace {

// Answers font queries from a constant table, so measuring text never opens a font file. A BFont
// holds a family index, a style index and a few numbers; the setters turn names, codes or faces
// into those indexes, and the getters look the family up again and scale its proportions by the
// size. The style index means something only within its family, so the two have to change
// together. The free functions at the end list the same table by position and by name.
struct StyleInfo {
    const char* name;
    uint16 face;
};

// One row of the table. styleCount must equal the length of the array behind styles, because the
// lookups and the index checks trust it.
struct FamilyInfo {
    const char* name;
    const StyleInfo* styles;
    int32 styleCount;
    bool fixed;
    bool fullAndHalfFixed;
    // Direction, format and blocks are handed out unchanged by the getters; no measurement depends
    // on them.
    font_direction direction;
    font_file_format fileFormat;
    unicode_block blocks;
    // Proportions of the size: heights, the average (or fixed cell) advance, and the glyph
    // box relative to the origin on the baseline.
    float ascent, descent, leading;
    // For a family with fullAndHalfFixed this is the half-width cell, and a wide character takes
    // two of them.
    float advance;
    BRect box;
};

// The order matters: kRomanStyle and kBoldStyle are positions in this array, and entry 0 is the
// style used when none is named or none matches.
constexpr StyleInfo kFourStyles[] = {
    {"Roman", B_REGULAR_FACE},
    {"Italic", B_ITALIC_FACE},
    {"Bold", B_BOLD_FACE},
    {"Bold Italic", B_BOLD_FACE | B_ITALIC_FACE},
};
constexpr StyleInfo kRegularOnly[] = {
    {"Regular", B_REGULAR_FACE},
};

// A block set from the numbers of its blocks (0 = basic Latin ... 70 = Tibetan).
constexpr unicode_block Blocks(std::initializer_list<int> numbers) {
    // Each word holds 64 blocks. Number 70 gives 70 / 64 = 1 and 70 % 64 = 6, so it sets bit 6 of
    // the second word. The constructor is given the word for blocks 64 and up first.
    uint64 words[2] = {0, 0};
    for (int number : numbers) words[number / 64] |= uint64(1) << (number % 64);
    return unicode_block(words[1], words[0]);
}

// Latin, Greek, Cyrillic, punctuation, currency and the common symbols.
constexpr unicode_block kWesternBlocks = Blocks({0, 1, 2, 3, 5, 7, 8, 9, 31, 33, 35, 37, 38});
// Latin, punctuation and the Japanese and Chinese blocks, with the half and full forms.
constexpr unicode_block kJapaneseBlocks = Blocks({0, 31, 48, 49, 50, 53, 59, 68});

// A family's position is its identity: BFont stores it, FamilyAndStyle() packs it into a code and
// kSwiss and kCourier name it. Reordering the rows would change what saved codes and these
// constants refer to.
constexpr FamilyInfo kFamilies[] = {
    {"Swis721 BT", kFourStyles, 4, false, false, B_FONT_LEFT_TO_RIGHT, B_TRUETYPE_WINDOWS,
     kWesternBlocks, 0.75f, 0.25f, 0.0625f, 0.5f, BRect(-0.25f, -1, 1.25f, 0.25f)},
    {"Courier10 BT", kFourStyles, 4, true, false, B_FONT_LEFT_TO_RIGHT, B_TRUETYPE_WINDOWS,
     kWesternBlocks, 0.75f, 0.25f, 0, 0.625f, BRect(0, -0.875f, 0.625f, 0.25f)},
    {"Dutch801 Rm BT", kFourStyles, 4, false, false, B_FONT_LEFT_TO_RIGHT,
     B_POSTSCRIPT_TYPE1_WINDOWS, kWesternBlocks, 0.75f, 0.25f, 0.125f, 0.5f,
     BRect(-0.25f, -1, 1.5f, 0.25f)},
    {"Haru Tohaba", kRegularOnly, 1, false, true, B_FONT_LEFT_TO_RIGHT, B_TRUETYPE_WINDOWS,
     kJapaneseBlocks, 0.875f, 0.125f, 0, 0.5f, BRect(0, -1, 1, 0.125f)},
};
constexpr int32 kFamilyCount = static_cast<int32>(std::size(kFamilies));

constexpr int32 kSwiss = 0;
constexpr int32 kCourier = 1;
constexpr int32 kRomanStyle = 0;
constexpr int32 kBoldStyle = 2;

// An index outside the table falls back to the first family, so callers always get a valid row.
const FamilyInfo& Family(int32 index) {
    return kFamilies[index >= 0 && index < kFamilyCount ? index : 0];
}

// Matches the whole name, case included. The name must not be null, which is why the callers test
// for that first.
int32 FindFamily(const char* name) {
    for (int32 i = 0; i < kFamilyCount; i++)
        if (strcmp(kFamilies[i].name, name) == 0) return i;
    return -1;
}

int32 FindStyle(const FamilyInfo& family, const char* name) {
    for (int32 i = 0; i < family.styleCount; i++)
        if (strcmp(family.styles[i].name, name) == 0) return i;
    return -1;
}

// The style for a face: the one with the same italic and bold bits, or the first.
int32 StyleForFace(const FamilyInfo& family, uint16 face) {
    constexpr uint16 kShape = B_ITALIC_FACE | B_BOLD_FACE;
    // Only italic and bold are compared, so B_REGULAR_FACE and other bits don't affect the match.
    // Bold plus italic finds index 3 in kFourStyles; in kRegularOnly nothing matches and the
    // result is 0.
    for (int32 i = 0; i < family.styleCount; i++)
        if ((family.styles[i].face & kShape) == (face & kShape)) return i;
    return 0;
}

// The size counts the terminator. strncpy leaves a name that fills the buffer unterminated, so the
// last byte is set by hand.
void CopyName(char* destination, const char* name, size_t size) {
    strncpy(destination, name, size - 1);
    destination[size - 1] = '\0';
}

// The number of characters in UTF-8 text, and of those outside the Latin blocks.
void CountCharacters(const char* text, int32 length, int32* characters, int32* wide) {
    *characters = *wide = 0;
    // Stops at the length or at a terminator, whichever comes first, so a length beyond the end of
    // the string does no harm.
    for (int32 i = 0; i < length && text[i] != '\0'; i++) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes have the form 10xxxxxx and belong to a character already counted. The
        // bytes 61 E3 81 82 therefore give two characters, one of them wide.
        if ((byte & 0xC0) == 0x80) continue;
        (*characters)++;
        // A lead byte of 0xE0 and up starts a character from U+0800 on.
        if (byte >= 0xE0) (*wide)++;
    }
}

}  // namespace

// The face in each default has to agree with the table's face for its style index, since nothing
// here derives one from the other.
struct BFontDefaults {
    static constexpr BFont kPlain{kSwiss, kRomanStyle, 10, B_REGULAR_FACE};
    static constexpr BFont kBold{kSwiss, kBoldStyle, 12, B_BOLD_FACE};
    static constexpr BFont kFixed{kCourier, kRomanStyle, 12, B_REGULAR_FACE};
};

const BFont* be_plain_font = &BFontDefaults::kPlain;
const BFont* be_bold_font = &BFontDefaults::kBold;
const BFont* be_fixed_font = &BFontDefaults::kFixed;

BFont::BFont() : BFont(BFontDefaults::kPlain) {}

BFont::BFont(const BFont* font) : BFont(font != nullptr ? *font : BFontDefaults::kPlain) {}

// A null family keeps the current one, while a null style picks the family's first style, not the
// current style. Both lookups finish before any field is written, so a failed call leaves the font
// as it was.
status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style) {
    int32 familyIndex = family != nullptr ? FindFamily(family) : fFamily;
    if (familyIndex < 0) return B_NAME_NOT_FOUND;
    const FamilyInfo& info = Family(familyIndex);
    int32 styleIndex = style != nullptr ? FindStyle(info, style) : 0;
    if (styleIndex < 0) return B_NAME_NOT_FOUND;
    fFamily = familyIndex;
    fStyle = styleIndex;
    fFace = info.styles[styleIndex].face;
    return B_OK;
}

// Takes the code made by FamilyAndStyle(): family in the upper 16 bits, style in the lower. Bold
// Courier10 BT is 1 << 16 | 2, or 0x10002. A code that names no entry is ignored without notice.
void BFont::SetFamilyAndStyle(uint32 code) {
    int32 familyIndex = static_cast<int32>(code >> 16);
    int32 styleIndex = static_cast<int32>(code & 0xFFFF);
    // The family is tested first because the second test indexes the table with it. Neither index
    // can be negative, as each comes from 16 bits.
    if (familyIndex >= kFamilyCount || styleIndex >= kFamilies[familyIndex].styleCount) return;
    fFamily = familyIndex;
    fStyle = styleIndex;
    fFace = kFamilies[familyIndex].styles[styleIndex].face;
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face) {
    int32 familyIndex = family != nullptr ? FindFamily(family) : fFamily;
    if (familyIndex < 0) return B_NAME_NOT_FOUND;
    // The family has to be stored before SetFace(), which searches the styles of fFamily.
    fFamily = familyIndex;
    SetFace(face);
    return B_OK;
}

// Zero and negative sizes become 0, and so does NaN, because it fails the comparison.
void BFont::SetSize(float size) { fSize = size > 0 ? size : 0; }

void BFont::SetShear(float shear) { fShear = shear < 45 ? 45 : shear > 135 ? 135 : shear; }

// The angle is clamped, not wrapped: 370 becomes 360 and -30 becomes 0.
void BFont::SetRotation(float rotation) {
    fRotation = rotation < 0 ? 0 : rotation > 360 ? 360 : rotation;
}

// fFace keeps the bits exactly as requested, even when StyleForFace() finds no match and settles
// on the first style.
void BFont::SetFace(uint16 face) {
    fFace = face;
    fStyle = StyleForFace(Family(fFamily), face);
}

// Either pointer may be null to skip that name. Indexing with fStyle relies on the setters having
// chosen it from this same family.
void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const {
    const FamilyInfo& info = Family(fFamily);
    if (family != nullptr) CopyName(*family, info.name, sizeof(font_family));
    if (style != nullptr) CopyName(*style, info.styles[fStyle].name, sizeof(font_style));
}

uint32 BFont::FamilyAndStyle() const {
    return static_cast<uint32>(fFamily) << 16 | static_cast<uint32>(fStyle);
}

font_direction BFont::Direction() const { return Family(fFamily).direction; }

bool BFont::IsFixed() const { return Family(fFamily).fixed; }

bool BFont::IsFullAndHalfFixed() const { return Family(fFamily).fullAndHalfFixed; }

// The top is negative because y grows downward from the baseline. Swis721 BT at size 12 gives left
// -3, top -12, right 15, bottom 3.
BRect BFont::BoundingBox() const {
    BRect box = Family(fFamily).box;
    return BRect(box.left * fSize, box.top * fSize, box.right * fSize, box.bottom * fSize);
}

unicode_block BFont::Blocks() const { return Family(fFamily).blocks; }

font_file_format BFont::FileFormat() const { return Family(fFamily).fileFormat; }

// Swis721 BT at size 12 gives ascent 9, descent 3 and leading 0.75, which LineHeight() rounds up
// from 12.75 to 13.
void BFont::GetHeight(font_height* height) const {
    if (height == nullptr) return;
    const FamilyInfo& info = Family(fFamily);
    height->ascent = info.ascent * fSize;
    height->descent = info.descent * fSize;
    height->leading = info.leading * fSize;
}

float BFont::StringWidth(const char* text) const {
    return text != nullptr ? StringWidth(text, static_cast<int32>(strlen(text))) : 0;
}

// The length is in bytes, not characters. Width depends on family and size alone; style, shear and
// spacing play no part. Three letters of Courier10 BT at size 12 measure 3 * 7.5 = 22.5.
float BFont::StringWidth(const char* text, int32 length) const {
    if (text == nullptr || length <= 0) return 0;
    int32 characters, wide;
    CountCharacters(text, length, &characters, &wide);
    const FamilyInfo& info = Family(fFamily);
    float cell = info.advance * fSize;
    // Wide characters are already in the total once, so adding them again gives each two cells.
    // One Latin and one Japanese character at size 12 make (2 + 1) * 6 = 18.
    if (info.fullAndHalfFixed) return (characters + wide) * cell;
    return characters * cell;
}

bool BFont::operator==(const BFont& font) const {
    return fFamily == font.fFamily && fStyle == font.fStyle && fSize == font.fSize &&
           fShear == font.fShear && fRotation == font.fRotation && fSpacing == font.fSpacing &&
           fEncoding == font.fEncoding && fFace == font.fFace && fFlags == font.fFlags;
}

void BFont::PrintToStream() const {
    const FamilyInfo& info = Family(fFamily);
    printf("BFont { %s (%d), %s (%d) 0x%x %f/%f %fpt (%f %f %f), %d }\n", info.name, fFamily,
           info.styles[fStyle].name, fStyle, fFace, fShear, fRotation, fSize, info.ascent * fSize,
           info.descent * fSize, info.leading * fSize, fEncoding);
}

int32 count_font_families() { return kFamilyCount; }

status_t get_font_family(int32 index, font_family* name, uint32* flags) {
    if (index < 0 || index >= kFamilyCount || name == nullptr) return B_BAD_VALUE;
    CopyName(*name, kFamilies[index].name, sizeof(font_family));
    if (flags != nullptr) *flags = kFamilies[index].fixed ? B_IS_FIXED : 0;
    return B_OK;
}

// An unknown or null family returns the error code in place of a count, so check the result before
// looping up to it.
int32 count_font_styles(font_family family) {
    int32 index = family != nullptr ? FindFamily(family) : -1;
    return index < 0 ? B_NAME_NOT_FOUND : kFamilies[index].styleCount;
}

status_t get_font_style(font_family family, int32 index, font_style* name, uint16* face,
                        uint32* flags) {
    // The family is resolved before the index is checked, since the valid range of the index
    // depends on it.
    int32 familyIndex = family != nullptr ? FindFamily(family) : -1;
    if (familyIndex < 0) return B_NAME_NOT_FOUND;
    const FamilyInfo& info = kFamilies[familyIndex];
    if (index < 0 || index >= info.styleCount || name == nullptr) return B_BAD_VALUE;
    CopyName(*name, info.styles[index].name, sizeof(font_style));
    if (face != nullptr) *face = info.styles[index].face;
    if (flags != nullptr) *flags = info.fixed ? B_IS_FIXED : 0;
    return B_OK;
}
