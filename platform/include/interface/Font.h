// BFont: a font's family and style, size, angles, spacing, encoding, face and flags, with the
// metrics of the installed families. There is no display server: the families are a fixed
// table of this layer, and metrics are the family's proportions scaled by the size.
#ifndef _FONT_H
#define _FONT_H

#include <FontDefs.h>
#include <FontTypes.h>
#include <InterfaceDefs.h>
#include <Rect.h>
#include <SupportDefs.h>
#include <UnicodeBlockObjects.h>

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Spacing modes.
enum { B_CHAR_SPACING = 0, B_STRING_SPACING = 1, B_BITMAP_SPACING = 2, B_FIXED_SPACING = 3 };

// Character encodings.
enum {
    B_UNICODE_UTF8 = 0,
    B_ISO_8859_1 = 1,
    B_ISO_8859_2 = 2,
    B_ISO_8859_3 = 3,
    B_ISO_8859_4 = 4,
    B_ISO_8859_5 = 5,
    B_ISO_8859_6 = 6,
    B_ISO_8859_7 = 7,
    B_ISO_8859_8 = 8,
    B_ISO_8859_9 = 9,
    B_ISO_8859_10 = 10,
    B_MACINTOSH_ROMAN = 11
};

// Faces.
enum {
    B_ITALIC_FACE = 0x0001,
    B_UNDERSCORE_FACE = 0x0002,
    B_NEGATIVE_FACE = 0x0004,
    B_OUTLINED_FACE = 0x0008,
    B_STRIKEOUT_FACE = 0x0010,
    B_BOLD_FACE = 0x0020,
    B_REGULAR_FACE = 0x0040
};

// Rendering flags.
enum { B_DISABLE_ANTIALIASING = 0x00000001, B_FORCE_ANTIALIASING = 0x00000002 };

// Which properties BView::SetFont takes from a font.
enum {
    B_FONT_FAMILY_AND_STYLE = 0x00000001,
    B_FONT_SIZE = 0x00000002,
    B_FONT_SHEAR = 0x00000004,
    B_FONT_ROTATION = 0x00000008,
    B_FONT_SPACING = 0x00000010,
    B_FONT_ENCODING = 0x00000020,
    B_FONT_FACE = 0x00000040,
    B_FONT_FLAGS = 0x00000080,
    B_FONT_ALL = 0x000000FF
};

// Flags of get_font_family and get_font_style.
enum { B_IS_FIXED = 0x00000001, B_HAS_TUNED_FONT = 0x00000002 };

class BFont {
public:
    // The plain font: a copy of *be_plain_font.
    BFont();
    BFont(const BFont& font) = default;
    explicit BFont(const BFont* font);
    BFont& operator=(const BFont& font) = default;

    // An unknown family (or a style that its family lacks) gives B_NAME_NOT_FOUND and changes
    // nothing; a NULL family keeps the current one, a NULL style takes the family's first.
    status_t SetFamilyAndStyle(const font_family family, const font_style style);
    // A code of FamilyAndStyle(); an unknown code changes nothing.
    void SetFamilyAndStyle(uint32 code);
    // The family's style that matches the face best; the face is kept as given.
    status_t SetFamilyAndFace(const font_family family, uint16 face);

    // Sizes below 0 become 0; shear is held within 45 to 135 degrees, rotation within 0 to
    // 360. Spacing and encoding are stored as given, also values that have no name.
    void SetSize(float size);
    void SetShear(float shear);
    void SetRotation(float rotation);
    void SetSpacing(uint8 spacing) { fSpacing = spacing; }
    void SetEncoding(uint8 encoding) { fEncoding = encoding; }
    // The face bits as given; the style becomes the family's style for the face.
    void SetFace(uint16 face);
    void SetFlags(uint32 flags) { fFlags = flags; }

    void GetFamilyAndStyle(font_family* family, font_style* style) const;
    // The family's index in the upper 16 bits, the style's in the lower 16.
    uint32 FamilyAndStyle() const;
    float Size() const { return fSize; }
    float Shear() const { return fShear; }
    float Rotation() const { return fRotation; }
    uint8 Spacing() const { return fSpacing; }
    uint8 Encoding() const { return fEncoding; }
    uint16 Face() const { return fFace; }
    uint32 Flags() const { return fFlags; }

    font_direction Direction() const;
    bool IsFixed() const;
    bool IsFullAndHalfFixed() const;
    // The box that holds every glyph at this size, relative to the origin on the baseline.
    BRect BoundingBox() const;
    unicode_block Blocks() const;
    font_file_format FileFormat() const;
    // Ascent, descent and leading at this size.
    void GetHeight(font_height* height) const;

    // The advance of the text: a fixed font's cell width per character (a wide cell for
    // characters outside Latin in a full-and-half-fixed one), otherwise the family's average.
    float StringWidth(const char* text) const;
    float StringWidth(const char* text, int32 length) const;

    bool operator==(const BFont& font) const;
    bool operator!=(const BFont& font) const { return !(*this == font); }
    void PrintToStream() const;

private:
    friend struct BFontDefaults;
    constexpr BFont(int32 family, int32 style, float size, uint16 face)
        : fFamily(family),
          fStyle(style),
          fSize(size),
          fShear(90),
          fRotation(0),
          fSpacing(B_CHAR_SPACING),
          fEncoding(B_UNICODE_UTF8),
          fFace(face),
          fFlags(0) {}

    int32 fFamily;  // index into the installed families
    int32 fStyle;   // index into the family's styles
    float fSize;
    float fShear;
    float fRotation;
    uint8 fSpacing;
    uint8 fEncoding;
    uint16 fFace;
    uint32 fFlags;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

// The installed families and their styles.
int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = NULL);
int32 count_font_styles(font_family family);
status_t get_font_style(font_family family, int32 index, font_style* name, uint16* face = NULL,
                        uint32* flags = NULL);

#endif  // _FONT_H
