// The font and text inspectors: a font's whole dump and its named and unnamed spacing,
// encoding, face and flags; text views; string views and text controls, NULL ones included.
#include <Wisp.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/InterfaceTexts.h"
#include "support/InspectorDump.h"
#include "support/LocalPointers.h"
#include "support/TextDiff.h"
#include "support/TraceReceiver.h"

namespace {

using wisp_test::Dump;
using wisp_test::kPlainFontLines;
using wisp_test::MaskLocalPointers;
using wisp_test::PointerText;
using wisp_test::Str;

// Dumps at level 0 without a prefix. Only the pointer in the list, the font's own, stays readable;
// the addresses of nested objects such as the bounding box become LOCAL, because they differ from
// run to run and could not be compared.
std::string FontDump(BFont* font) { return MaskLocalPointers(Dump(Inspect_BFont, font), {font}); }

// The plain font's dump with some of its lines replaced.
std::string PlainFontWith(BFont* font,
                          const std::vector<std::pair<std::string, std::string>>& changes) {
    // The constant holds only the property lines. The header with the font's address is added at
    // the end, since each font has its own.
    std::string lines = kPlainFontLines;
    // Changes apply in order to text that is already edited, and each replaces the first match
    // only. A search text therefore has to be specific: "Width= 15.00\n" cannot hit the
    // IntegerWidth line, which reads "15\n" without decimals.
    for (const auto& change : changes) {
        size_t at = lines.find(change.first);
        EXPECT_NE(at, std::string::npos) << change.first;
        // A search text that is not found fails the expectation above but lets the test go on.
        // Without this guard, replace would get npos as its position and throw std::out_of_range,
        // ending the test before the texts are compared.
        if (at != std::string::npos) lines.replace(at, change.first.size(), change.second);
    }
    // The search texts start after the indentation, so the "  |  " units of the replaced lines
    // survive unchanged.
    return "[BFont object, ptr=" + PointerText(font) + "]\n" + lines;
}

// An empty list of changes compares the whole dump with the constant, so an extra, missing or
// moved line fails here too. The cases of the next test build on the same constant.
TEST(InspectFontTest, PlainFontWholeDump) {
    BFont font;
    EXPECT_SAME_TEXT(PlainFontWith(&font, {}), FontDump(&font));
    // The degree sign follows the shear alone, as the bytes C2 B0.
    std::string dump = FontDump(&font);
    // The line break belongs to both search texts. It ties the sign to the end of the shear line,
    // and the rotation line would no longer match if anything followed its number. The escape \xB0
    // ends at the backslash after it; a hex digit there would be read as part of the escape.
    EXPECT_NE(dump.find("Shear= 90.00\xC2\xB0\n"), std::string::npos);
    EXPECT_NE(dump.find("Rotation= 0.00\n"), std::string::npos);
}

// Each case lists just the lines that its setter should alter. The rest must still equal the plain
// font, so a setter that disturbs another property fails as well.
TEST(InspectFontTest, SpacingEncodingFaceAndFlags) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; one with a
        // capture would not convert to it.
        void (*change)(BFont*);
        // Pairs of plain line and expected line, in the form PlainFontWith takes. A change that
        // shows in two places needs two pairs, as when a new face also alters the style name.
        std::vector<std::pair<std::string, std::string>> lines;
    };
    // Bracketed numbers are decimal, while the faces are set in hex: 0x21 is 32 + 1 = 33, bold and
    // italic, and 0x7F is 127, all seven bits from italic (1) to regular (64). Names run from the
    // lowest bit up, so italic stands before bold in the face line although the style reads "Bold
    // Italic". Values without a name still show their number, followed by "unknown".
    const Case cases[] = {
        {"encoding 6 lacks its parenthesis",
         [](BFont* f) { f->SetEncoding(6); },
         {{"Encoding= [0], B_UNICODE_UTF8 (UTF-8)\n",
           "Encoding= [6], B_ISO_8859_6 (Latin/Arabic\n"}}},
        {"encoding 11",
         [](BFont* f) { f->SetEncoding(B_MACINTOSH_ROMAN); },
         {{"Encoding= [0], B_UNICODE_UTF8 (UTF-8)\n", "Encoding= [11], B_MACINTOSH_ROMAN\n"}}},
        {"encoding 12 has no name",
         [](BFont* f) { f->SetEncoding(12); },
         {{"Encoding= [0], B_UNICODE_UTF8 (UTF-8)\n", "Encoding= [12], unknown\n"}}},
        {"spacing 3",
         [](BFont* f) { f->SetSpacing(B_FIXED_SPACING); },
         {{"Spacing= [0], B_CHAR_SPACING\n", "Spacing= [3], B_FIXED_SPACING\n"}}},
        {"spacing 7 has no name",
         [](BFont* f) { f->SetSpacing(7); },
         {{"Spacing= [0], B_CHAR_SPACING\n", "Spacing= [7], unknown\n"}}},
        {"face 0x21 and its style",
         [](BFont* f) { f->SetFace(0x21); },
         {{"Face= [64], B_REGULAR_FACE\n", "Face= [33], B_ITALIC_FACE,B_BOLD_FACE\n"},
          {"Style= Roman\n", "Style= Bold Italic\n"}}},
        {"face 0: the comma after the bracket goes",
         [](BFont* f) { f->SetFace(0); },
         {{"Face= [64], B_REGULAR_FACE\n", "Face= [0] \n"}}},
        {"every face bit",
         [](BFont* f) { f->SetFace(0x7F); },
         {{"Face= [64], B_REGULAR_FACE\n",
           "Face= [127], B_ITALIC_FACE,B_UNDERSCORE_FACE,B_NEGATIVE_FACE,B_OUTLINED_FACE,"
           "B_STRIKEOUT_FACE,B_BOLD_FACE,B_REGULAR_FACE\n"},
          {"Style= Roman\n", "Style= Bold Italic\n"}}},
        {"both flags, forcing first",
         [](BFont* f) { f->SetFlags(3); },
         {{"Flags= [0] \n", "Flags= [3], B_FORCE_ANTIALIASING,B_DISABLE_ANTIALIASING\n"}}},
        {"shear, rotation and size",
         [](BFont* f) {
             // Shear and rotation each alter one line of the dump. The ascent and the bounding box
             // take their new values from the size alone.
             f->SetShear(120);
             f->SetRotation(45);
             // Going from size 10 to 20 doubles the metrics: ascent 7.50 becomes 15.00 and the box
             // height 12.50 becomes 25.00. The integer height does not double, as 12.50 is rounded
             // up to 13 while 25.00 stays 25. The leading goes from 0.62 to 1.25 because half of
             // 1.25 is 0.625, printed with two decimals.
             f->SetSize(20);
         },
         {{"ascent= 7.50\n", "ascent= 15.00\n"},
          {"descent= 2.50\n", "descent= 5.00\n"},
          {"leading= 0.62\n", "leading= 1.25\n"},
          {"Left= -2.50\n", "Left= -5.00\n"},
          {"Top= -10.00\n", "Top= -20.00\n"},
          {"Right= 12.50\n", "Right= 25.00\n"},
          {"Bottom= 2.50\n", "Bottom= 5.00\n"},
          {"Width= 15.00\n", "Width= 30.00\n"},
          {"IntegerWidth= 15\n", "IntegerWidth= 30\n"},
          {"Height= 12.50\n", "Height= 25.00\n"},
          {"IntegerHeight= 13\n", "IntegerHeight= 25\n"},
          {"Rotation= 0.00\n", "Rotation= 45.00\n"},
          {"Shear= 90.00\xC2\xB0\n", "Shear= 120.00\xC2\xB0\n"},
          {"Size= 10.00\n", "Size= 20.00\n"}}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to failures inside this pass of the loop, which otherwise
        // would all point to the same line.
        SCOPED_TRACE(c.what);
        // A new font for each pass keeps the changes of one case out of the next.
        BFont font;
        c.change(&font);
        EXPECT_SAME_TEXT(PlainFontWith(&font, c.lines), FontDump(&font));
    }
}

TEST(InspectFontTest, FullAndHalfFixedFontAtALevelWithPrefix) {
    BFont font;
    // Everything below depends on this family being installed, so the test stops here if it cannot
    // be set.
    ASSERT_EQ(font.SetFamilyAndStyle("Haru Tohaba", "Regular"), B_OK);
    font.SetSize(16);
    // The level indents the header by one unit, the properties by two and the contents of nested
    // objects by three; the prefix stands between the indentation and the bracket. An enum of zero
    // reads 0000000000, without 0x, which is how printf's %#010x writes zero. The height of 18.00
    // is the bottom, 2, less the top, -16.
    EXPECT_SAME_TEXT("  |  GetFont: [BFont object, ptr=" + PointerText(&font) +
                         "]\n"
                         "  |    |  ascent= 14.00\n"
                         "  |    |  descent= 2.00\n"
                         "  |    |  leading= 0.00\n"
                         "  |    |  Blocks: [unicode_block object, ptr=LOCAL]\n"
                         "  |    |    |  B_BASIC_LATIN_BLOCK\n"
                         "  |    |    |  B_GENERAL_PUNCTUATION_BLOCK\n"
                         "  |    |    |  B_CJK_SYMBOLS_AND_PUNCTUATION_BLOCK\n"
                         "  |    |    |  B_HIRAGANA_BLOCK\n"
                         "  |    |    |  B_KATAKANA_BLOCK\n"
                         "  |    |    |  B_CJK_MISCELLANEOUS_BLOCK\n"
                         "  |    |    |  B_CJK_UNIFIED_IDEOGRAPHS_BLOCK\n"
                         "  |    |    |  B_HALFWIDTH_AND_FULLWIDTH_FORMS_BLOCK\n"
                         "  |    |  BoundingBox: [BRect object, ptr=LOCAL]\n"
                         "  |    |    |  Left= 0.00\n"
                         "  |    |    |  Top= -16.00\n"
                         "  |    |    |  Right= 16.00\n"
                         "  |    |    |  Bottom= 2.00\n"
                         "  |    |    |  IsValid= True\n"
                         "  |    |    |  Width= 16.00\n"
                         "  |    |    |  IntegerWidth= 16\n"
                         "  |    |    |  Height= 18.00\n"
                         "  |    |    |  IntegerHeight= 18\n"
                         "  |    |  Direction: [font_direction enum, 0000000000] "
                         "B_FONT_LEFT_TO_RIGHT\n"
                         "  |    |  IsFixed= False\n"
                         "  |    |  IsFullAndHalfFixed= True\n"
                         "  |    |  Face= [64], B_REGULAR_FACE\n"
                         "  |    |  FileFormat: [font_file_format enum, 0000000000] "
                         "B_TRUETYPE_WINDOWS\n"
                         "  |    |  Family= Haru Tohaba\n"
                         "  |    |  Style= Regular\n"
                         "  |    |  Flags= [0] \n"
                         "  |    |  Rotation= 0.00\n"
                         "  |    |  Shear= 90.00\xC2\xB0\n"
                         "  |    |  Size= 16.00\n"
                         "  |    |  Spacing= [0], B_CHAR_SPACING\n"
                         "  |    |  Encoding= [0], B_UNICODE_UTF8 (UTF-8)\n",
                     MaskLocalPointers(Dump(Inspect_BFont, &font, 1, "GetFont: "), {&font}));
    // For NULL there is neither header nor property, just one line at the caller's own level. The
    // type is spelled out because nullptr does not tell which object is meant.
    EXPECT_SAME_TEXT("  |  The BFont was NULL.\n", Dump<BFont>(Inspect_BFont, nullptr, 1));
}

TEST(InspectTextViewTest, EditedViewWithARedoPending) {
    // The text rectangle is inset by 5 from the bounds 0 to 199 and 0 to 99, so the dump can show
    // that it reports this one and not the bounds: 194 - 5 gives the width 189.
    BTextView view(BRect(0, 0, 199, 99), "text", BRect(5, 5, 194, 94), B_FOLLOW_ALL, B_WILL_DRAW);
    // Seven bytes in two lines: three letters, the line break and three letters. This is the
    // TextLength expected at the end.
    view.SetText("one\ntwo");
    view.Select(7, 7);
    // Typing at the end makes the text eight bytes long and gives the view something to undo. The
    // undo that follows takes the text back to seven bytes and turns the pending step into a redo,
    // hence B_UNDO_TYPING together with isRedo= True.
    view.KeyDown("!", 1);
    view.Undo(NULL);
    // Offset 4 is the first letter after the line break, so this selects "two". Lines count from
    // 0, which makes CurrentLine 1 on the second of two lines.
    view.Select(4, 7);
    // From here on each setter moves a property away from the value a new view shows in the next
    // test, for example the tab width from 28.00 to 14.50. A dump that printed a default, or left
    // a property out, would not pass. The pending redo has to survive all of these calls.
    view.SetAlignment(B_ALIGN_CENTER);
    view.SetAutoindent(true);
    view.SetColorSpace(B_RGB32);
    view.SetMaxBytes(100);
    view.SetStylable(true);
    view.SetTabWidth(14.5);
    view.SetWordWrap(false);
    view.HideTyping(true);
    view.MakeResizable(true);
    // The text rectangle is shown from a temporary copy, so its address is masked while the view's
    // own is kept.
    EXPECT_SAME_TEXT("[BTextView object, ptr=" + PointerText(&view) +
                         "]\n"
                         "  |  GetSelection: start=4, finish=7\n"
                         "  |  CountLines= 2\n"
                         "  |  CurrentLine= 1\n"
                         "  |  IsTypingHidden= True\n"
                         "  |  IsEditable= True\n"
                         "  |  IsResizable= True\n"
                         "  |  IsSelectable= True\n"
                         "  |  Alignment: [alignment enum, 0x00000002] B_ALIGN_CENTER\n"
                         "  |  DoesAutoindent= True\n"
                         "  |  ColorSpace: [color_space enum, 0x00000008] B_RGB32\n"
                         "  |  MaxBytes= 100\n"
                         "  |  IsStylable= True\n"
                         "  |  TabWidth= 14.50\n"
                         "  |  TextRect:[BRect object, ptr=LOCAL]\n"
                         "  |    |  Left= 5.00\n"
                         "  |    |  Top= 5.00\n"
                         "  |    |  Right= 194.00\n"
                         "  |    |  Bottom= 94.00\n"
                         "  |    |  IsValid= True\n"
                         "  |    |  Width= 189.00\n"
                         "  |    |  IntegerWidth= 189\n"
                         "  |    |  Height= 89.00\n"
                         "  |    |  IntegerHeight= 89\n"
                         "  |  DoesWordWrap= False\n"
                         "  |  TextLength= 7\n"
                         "  |  DoesUndo= True\n"
                         "  |  UndoState: [undo_state enum, 0x00000001] B_UNDO_TYPING\n"
                         "  |  UndoState: isRedo= True\n",
                     MaskLocalPointers(Dump(Inspect_BTextView, &view), {&view}));
}

TEST(InspectTextViewTest, NewViewAndNull) {
    BTextView view(BRect(0, 0, 49, 19), "text", BRect(0, 0, 49, 19), 0, 0);
    // What a view reports before anything is set: an empty text still counts one line, and
    // MaxBytes is the largest 32-bit signed number. DoesUndo is True although nothing can be
    // undone yet, because it tells whether undo is allowed and the state line tells whether a step
    // is pending.
    EXPECT_SAME_TEXT("  |  [BTextView object, ptr=" + PointerText(&view) +
                         "]\n"
                         "  |    |  GetSelection: start=0, finish=0\n"
                         "  |    |  CountLines= 1\n"
                         "  |    |  CurrentLine= 0\n"
                         "  |    |  IsTypingHidden= False\n"
                         "  |    |  IsEditable= True\n"
                         "  |    |  IsResizable= False\n"
                         "  |    |  IsSelectable= True\n"
                         "  |    |  Alignment: [alignment enum, 0000000000] B_ALIGN_LEFT\n"
                         "  |    |  DoesAutoindent= False\n"
                         "  |    |  ColorSpace: [color_space enum, 0x00000004] B_CMAP8\n"
                         "  |    |  MaxBytes= 2147483647\n"
                         "  |    |  IsStylable= False\n"
                         "  |    |  TabWidth= 28.00\n"
                         "  |    |  TextRect:[BRect object, ptr=LOCAL]\n"
                         "  |    |    |  Left= 0.00\n"
                         "  |    |    |  Top= 0.00\n"
                         "  |    |    |  Right= 49.00\n"
                         "  |    |    |  Bottom= 19.00\n"
                         "  |    |    |  IsValid= True\n"
                         "  |    |    |  Width= 49.00\n"
                         "  |    |    |  IntegerWidth= 49\n"
                         "  |    |    |  Height= 19.00\n"
                         "  |    |    |  IntegerHeight= 19\n"
                         "  |    |  DoesWordWrap= True\n"
                         "  |    |  TextLength= 0\n"
                         "  |    |  DoesUndo= True\n"
                         "  |    |  UndoState: [undo_state enum, 0000000000] B_UNDO_UNAVAILABLE\n"
                         "  |    |  UndoState: isRedo= False\n",
                     MaskLocalPointers(Dump(Inspect_BTextView, &view, 1), {&view}));
    EXPECT_SAME_TEXT("The BTextView was NULL.\n", Dump<BTextView>(Inspect_BTextView, nullptr));
}

TEST(InspectStringViewTest, AlignmentFollowsItsOwnLabelOnOneLine) {
    // A string view's dump holds no nested object, so the view's address is the only pointer in it
    // and the text needs no masking.
    BStringView label(BRect(0, 0, 99, 19), "label", "Status");
    // After "Alignment=" comes the complete line of the alignment inspector, with its own
    // indentation and label. That is why an indentation unit appears in the middle of the line.
    EXPECT_SAME_TEXT("[BStringView object, ptr=" + PointerText(&label) +
                         "]\n"
                         "  |  Alignment=   |  Alignment: [alignment enum, 0000000000] "
                         "B_ALIGN_LEFT\n"
                         "  |  Text= Status\n",
                     Dump(Inspect_BStringView, &label));
    // A NULL text, and an alignment without a name (which repeats the indentation).
    label.SetText(NULL);
    label.SetAlignment(static_cast<alignment>(7));
    // At level 1 the repeated indentation is two units long, and it comes once more before
    // "unknown". The number 7 is shown all the same. A NULL text reads as the word NULL, which
    // keeps it apart from an empty one.
    EXPECT_SAME_TEXT("  |  Label: [BStringView object, ptr=" + PointerText(&label) +
                         "]\n"
                         "  |    |  Alignment=   |    |  Alignment: [alignment enum, 0x00000007] "
                         "  |    |  unknown\n"
                         "  |    |  Text= NULL\n",
                     Dump(Inspect_BStringView, &label, 1, "Label: "));
}

TEST(InspectStringViewTest, NullViewsWriteTheHeaderFirst) {
    // These two inspectors differ from the others for NULL: the header comes out first, with a
    // zero pointer, and the NULL line stands one unit deeper. A prefix of a line break lands
    // between indentation and header, so at level 1 the first line holds nothing but the
    // indentation and the header starts at the margin.
    EXPECT_SAME_TEXT(
        "\n[BStringView object, ptr=0000000000]\n"
        "  |  The BStringView was NULL.\n",
        Dump<BStringView>(Inspect_BStringView, nullptr, 0, "\n"));
    EXPECT_SAME_TEXT(
        "  |  \n[BTextControl object, ptr=0000000000]\n"
        "  |    |  The BTextControl was NULL.\n",
        Dump<BTextControl>(Inspect_BTextControl, nullptr, 1, "\n"));
}

// The text field of a text control at level 1: "Ada" with the caret after it, centred.
std::string TextFieldLines(BTextView* field) {
    // The field's address is written out here, so the dump compared with this must list the field
    // among the pointers to keep. The selection 3 to 3 is the caret behind the three letters, and
    // the rectangle's 95 - 1 and 14 - 1 give the sizes 94 and 13.
    return "  |  TextView: [BTextView object, ptr=" + PointerText(field) +
           "]\n"
           "  |    |  GetSelection: start=3, finish=3\n"
           "  |    |  CountLines= 1\n"
           "  |    |  CurrentLine= 0\n"
           "  |    |  IsTypingHidden= False\n"
           "  |    |  IsEditable= True\n"
           "  |    |  IsResizable= False\n"
           "  |    |  IsSelectable= True\n"
           "  |    |  Alignment: [alignment enum, 0x00000002] B_ALIGN_CENTER\n"
           "  |    |  DoesAutoindent= False\n"
           "  |    |  ColorSpace: [color_space enum, 0x00000004] B_CMAP8\n"
           "  |    |  MaxBytes= 2147483647\n"
           "  |    |  IsStylable= False\n"
           "  |    |  TabWidth= 28.00\n"
           "  |    |  TextRect:[BRect object, ptr=LOCAL]\n"
           "  |    |    |  Left= 1.00\n"
           "  |    |    |  Top= 1.00\n"
           "  |    |    |  Right= 95.00\n"
           "  |    |    |  Bottom= 14.00\n"
           "  |    |    |  IsValid= True\n"
           "  |    |    |  Width= 94.00\n"
           "  |    |    |  IntegerWidth= 94\n"
           "  |    |    |  Height= 13.00\n"
           "  |    |    |  IntegerHeight= 13\n"
           "  |    |  DoesWordWrap= False\n"
           "  |    |  TextLength= 3\n"
           "  |    |  DoesUndo= True\n"
           "  |    |  UndoState: [undo_state enum, 0000000000] B_UNDO_UNAVAILABLE\n"
           "  |    |  UndoState: isRedo= False\n";
}

TEST(InspectTextControlTest, AlignmentsDividerMessageTextAndField) {
    // The control takes over the invocation message, so nothing deletes it here. The dump does not
    // show it: the message line below still reads NULL, as it concerns the modification message
    // only. The frame is 199 wide, and half of that without its fraction is the divider at 99.00.
    BTextControl control(BRect(10, 10, 209, 29), "name", "Name:", "Ada", new BMessage('invk'));
    // Different alignments for label and text show that the two lines are not swapped. The text's
    // one appears again in the dump of the field.
    control.SetAlignment(B_ALIGN_LEFT, B_ALIGN_CENTER);
    // The part that both dumps share. It ends before the message lines, the only ones that change
    // once a modification message is set.
    const std::string head = "[BTextControl object, ptr=" + PointerText(&control) +
                             "]\n"
                             "  |  GetAlignment: forLabel [alignment enum, 0000000000] "
                             "B_ALIGN_LEFT\n"
                             "  |  GetAlignment: forText [alignment enum, 0x00000002] "
                             "B_ALIGN_CENTER\n"
                             "  |  Divider= 99.00\n";
    // Without a modification message, the message inspector's NULL line two levels deep.
    EXPECT_SAME_TEXT(
        head + "  |    |  The BMessage was NULL\n  |  Text= Ada\n" +
            TextFieldLines(control.TextView()),
        MaskLocalPointers(Dump(Inspect_BTextControl, &control), {&control, control.TextView()}));

    // Allocated with new because the control becomes its owner in SetModificationMessage and
    // deletes it; a message on the stack would be destroyed twice.
    BMessage* modified = new BMessage('modi');
    // One field is enough to show the nesting: the message's own line stands at level 2 and the
    // field at level 3, with 5 in hex and in decimal and the four bytes of an int32 as its size.
    modified->AddInt32("when", 5);
    control.SetModificationMessage(modified);
    EXPECT_SAME_TEXT(
        head +
            "  |    |  B_MESSAGE_TYPE,    (),               [1 of 1], what=modi\n"
            "  |    |    |  B_INT32_TYPE,      (when),           [1 of 1], size= 4, "
            "value=0x5 (5)\n"
            "  |  Text= Ada\n" +
            TextFieldLines(control.TextView()),
        MaskLocalPointers(Dump(Inspect_BTextControl, &control), {&control, control.TextView()}));
}

TEST(FontTraceTest, FontAndNullTextControlThroughThePort) {
    wisp_test::TraceReceiver viewer;
    // The mask has to be set before the first trace, as it decides which module and event numbers
    // get through. Both calls below use 20 and 1.
    viewer.SetMask(20, 1);
    BFont font;
    TraceObject(20, 1, 5, "text.cpp", "Editor::Show", &font, "font");
    // The inspector is chosen by the pointer's type, so the null pointer needs a cast to say what
    // it would have pointed to.
    TraceObject(20, 1, 6, "text.cpp", "Editor::Show", static_cast<BTextControl*>(nullptr), "");

    std::vector<wisp_test::ReceivedTrace> traces = viewer.ReceiveAll();
    // Stops the test when a trace is missing, since the indexing below would otherwise read past
    // the end of the vector.
    ASSERT_EQ(traces.size(), 2u);
    // The details are a title, an empty line and the same dump as at level 0. The font is still
    // alive, so its address in the received text can be compared with the local one.
    EXPECT_SAME_TEXT("Inspecting a BFont:\n\n" + PlainFontWith(&font, {}),
                     MaskLocalPointers(traces[0].details, {&font}));
    // No masking is needed, as the single pointer in this text is zero. The empty line is there
    // because this inspector writes its header even for NULL.
    EXPECT_SAME_TEXT(
        "Inspecting a BTextControl:\n\n[BTextControl object, ptr=0000000000]\n"
        "  |  The BTextControl was NULL.\n",
        traces[1].details);
}

}  // namespace
