// The font inspector and the font's object trace.
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace {

using wisp::Discipline;
using wisp::FlagName;
using wisp::Frame;
using wisp::HeaderKind;
using wisp::Named;
using wisp::NullLine;

// Writes a font as indented text: the header line, then metrics, covered blocks, bounding box,
// style and encoding, a line or nested dump for each. Inspect_BFont reads the font through its
// accessors and appends to the caller's string. Plain values go through the shared append helpers,
// structures and enums through their own inspectors one level deeper, and flag sets and byte codes
// are named from the tables here. The last line registers the inspector for object traces.
constexpr Frame kFontFrame{"BFont", HeaderKind::kObject, NullLine::kFullStop,
                           Discipline::kTestFirst};

// Each name brings its own comma, so an entry added here or to kFlagNames needs one too.
constexpr FlagName kFaceNames[] = {
    {B_ITALIC_FACE, "B_ITALIC_FACE,"},       {B_UNDERSCORE_FACE, "B_UNDERSCORE_FACE,"},
    {B_NEGATIVE_FACE, "B_NEGATIVE_FACE,"},   {B_OUTLINED_FACE, "B_OUTLINED_FACE,"},
    {B_STRIKEOUT_FACE, "B_STRIKEOUT_FACE,"}, {B_BOLD_FACE, "B_BOLD_FACE,"},
    {B_REGULAR_FACE, "B_REGULAR_FACE,"},
};

constexpr FlagName kFlagNames[] = {
    {B_FORCE_ANTIALIASING, "B_FORCE_ANTIALIASING,"},
    {B_DISABLE_ANTIALIASING, "B_DISABLE_ANTIALIASING,"},
};

// Each name carries its line end.
constexpr Named<uint32> kSpacingNames[] = {
    {B_CHAR_SPACING, "B_CHAR_SPACING\n"},
    {B_STRING_SPACING, "B_STRING_SPACING\n"},
    {B_BITMAP_SPACING, "B_BITMAP_SPACING\n"},
    {B_FIXED_SPACING, "B_FIXED_SPACING\n"},
};

// The name of 6 lacks its closing parenthesis, as the platform's own text does.
constexpr Named<uint32> kEncodingNames[] = {
    {B_UNICODE_UTF8, "B_UNICODE_UTF8 (UTF-8)\n"},
    {B_ISO_8859_1, "B_ISO_8859_1 (Latin 1)\n"},
    {B_ISO_8859_2, "B_ISO_8859_2 (Latin 2)\n"},
    {B_ISO_8859_3, "B_ISO_8859_3 (Latin 3)\n"},
    {B_ISO_8859_4, "B_ISO_8859_4 (Latin 4)\n"},
    {B_ISO_8859_5, "B_ISO_8859_5 (Latin/Cyrillic)\n"},
    {B_ISO_8859_6, "B_ISO_8859_6 (Latin/Arabic\n"},
    {B_ISO_8859_7, "B_ISO_8859_7 (Latin/Greek)\n"},
    {B_ISO_8859_8, "B_ISO_8859_8 (Latin/Hebrew)\n"},
    {B_ISO_8859_9, "B_ISO_8859_9 (Latin 5)\n"},
    {B_ISO_8859_10, "B_ISO_8859_10 (Latin 6)\n"},
    {B_MACINTOSH_ROMAN, "B_MACINTOSH_ROMAN\n"},
};

// "Label[value], name": the low 8 bits of the value and its name ("unknown\n" when the table
// has none).
template <size_t N>
void AppendNamedByte(BString& out, const BString& indentation, const char* label, uint8 value,
                     const Named<uint32> (&names)[N]) {
    // The byte is widened because the tables are keyed by uint32. A null result means that no
    // entry has this value.
    const char* name = wisp::FindName(names, static_cast<uint32>(value));
    // Without the cast the byte could be appended as a character instead of a number. An encoding
    // of 200, which has no entry, gives "Encoding= [200], unknown". Both the table names and the
    // fallback end the line, so nothing may be appended after them.
    out << indentation << label << static_cast<unsigned int>(value) << "], "
        << (name != nullptr ? name : "unknown\n");
}

// The degree sign in UTF-8 (U+00B0) and the line end.
constexpr const char* kDegreesLineEnd = "\xC2\xB0\n";

}  // namespace

void Inspect_BFont(BString& out, BFont* font, long indent, const char* prefix) {
    if (!wisp::BeginInspection(out, kFontFrame, font, indent, prefix)) return;
    const BString in = wisp::Indentation(wisp::PropertyLevel(indent));

    // Zeroed first, so that the three lines below print defined numbers whatever GetHeight fills
    // in.
    font_height height = {0, 0, 0};
    font->GetHeight(&height);
    wisp::AppendProperty(out, in, "ascent= ", height.ascent);
    wisp::AppendProperty(out, in, "descent= ", height.descent);
    wisp::AppendProperty(out, in, "leading= ", height.leading);
    // Blocks and BoundingBox return values while the inspectors take pointers, hence the named
    // locals. The inspectors get a level, not the ready indentation, so indent + 1 puts their
    // headers beside the other properties.
    unicode_block blocks = font->Blocks();
    Inspect_Class_unicode_block(out, &blocks, indent + 1, "Blocks: ");
    BRect box = font->BoundingBox();
    Inspect_BRect(out, &box, indent + 1, "BoundingBox: ");
    Inspect_Enum_font_direction(out, font->Direction(), indent + 1, "Direction: ");
    wisp::AppendBoolProperty(out, in, "IsFixed= ", font->IsFixed());
    wisp::AppendBoolProperty(out, in, "IsFullAndHalfFixed= ", font->IsFullAndHalfFixed());
    wisp::AppendFlagList(out, in, "Face= [", font->Face(), "], ", kFaceNames);
    Inspect_Enum_font_file_format(out, font->FileFormat(), indent + 1, "FileFormat: ");

    // Initialising from "" zeroes both whole arrays, so each is a terminated text even before the
    // call fills it.
    font_family family = "";
    font_style style = "";
    font->GetFamilyAndStyle(&family, &style);
    wisp::AppendProperty(out, in, "Family= ", static_cast<const char*>(family));
    wisp::AppendProperty(out, in, "Style= ", static_cast<const char*>(style));
    wisp::AppendFlagList(out, in, "Flags= [", font->Flags(), "], ", kFlagNames);
    wisp::AppendProperty(out, in, "Rotation= ", font->Rotation());
    // Appended by hand because the degree sign has to stand between the number and the line end.
    out << in << "Shear= " << font->Shear() << kDegreesLineEnd;
    wisp::AppendProperty(out, in, "Size= ", font->Size());
    AppendNamedByte(out, in, "Spacing= [", font->Spacing(), kSpacingNames);
    AppendNamedByte(out, in, "Encoding= [", font->Encoding(), kEncodingNames);
}

WISP_TRACE_OBJECT_OVERLOAD(BFont, Inspect_BFont)
