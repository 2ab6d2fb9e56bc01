// Fonts and the text classes of the platform layer: font settings and metrics, the text
// view's editing, undo and clipboard, and the text control's field and messages.
#include <Clipboard.h>
#include <Font.h>
#include <Message.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Joins both names as "family/style", so one string comparison checks the pair.
std::string FamilyOf(const BFont& font) {
    font_family family;
    font_style style;
    font.GetFamilyAndStyle(&family, &style);
    return std::string(family) + "/" + style;
}

TEST(FontTest, DefaultsAreThePlatformFonts) {
    BFont font;
    EXPECT_EQ(FamilyOf(font), "Swis721 BT/Roman");
    EXPECT_EQ(font.Size(), 10);
    EXPECT_EQ(font.Shear(), 90);
    EXPECT_EQ(font.Rotation(), 0);
    EXPECT_EQ(font.Face(), B_REGULAR_FACE);
    EXPECT_EQ(font.Spacing(), B_CHAR_SPACING);
    EXPECT_EQ(font.Encoding(), B_UNICODE_UTF8);
    // Compares settings, not identity: a default font is a separate object that equals the plain
    // font.
    EXPECT_TRUE(font == *be_plain_font);
    EXPECT_EQ(FamilyOf(*be_bold_font), "Swis721 BT/Bold");
    // The face follows from the bold style; nothing sets it separately.
    EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);
    EXPECT_EQ(FamilyOf(*be_fixed_font), "Courier10 BT/Roman");
    EXPECT_TRUE(be_fixed_font->IsFixed());
    EXPECT_FALSE(font.IsFixed());
}

TEST(FontTest, FamilyStyleAndFaceAgree) {
    BFont font;
    EXPECT_EQ(font.SetFamilyAndStyle("No Such Family", "Roman"), B_NAME_NOT_FOUND);
    // The family exists but has no such style. A failed call must leave the font as it was, which
    // the next check confirms.
    EXPECT_EQ(font.SetFamilyAndStyle("Courier10 BT", "Oblique"), B_NAME_NOT_FOUND);
    EXPECT_EQ(FamilyOf(font), "Swis721 BT/Roman");

    EXPECT_EQ(font.SetFamilyAndStyle("Courier10 BT", "Bold"), B_OK);
    EXPECT_EQ(FamilyOf(font), "Courier10 BT/Bold");
    EXPECT_EQ(font.Face(), B_BOLD_FACE);
    // The face picks the matching style within the present family, here "Bold Italic".
    font.SetFace(B_ITALIC_FACE | B_BOLD_FACE);
    EXPECT_EQ(FamilyOf(font), "Courier10 BT/Bold Italic");
    EXPECT_EQ(font.Face(), 0x21);
    // Underlining has no style of its own. The italic bit selects the style, and the underscore
    // bit is simply kept in the face.
    EXPECT_EQ(font.SetFamilyAndFace("Dutch801 Rm BT", B_ITALIC_FACE | B_UNDERSCORE_FACE), B_OK);
    EXPECT_EQ(FamilyOf(font), "Dutch801 Rm BT/Italic");
    EXPECT_EQ(font.Face(), B_ITALIC_FACE | B_UNDERSCORE_FACE);
    EXPECT_EQ(font.FileFormat(), B_POSTSCRIPT_TYPE1_WINDOWS);

    BFont copy;
    // The number stands for family and style together, so it copies the choice of font without
    // size, face effects or other settings.
    copy.SetFamilyAndStyle(font.FamilyAndStyle());
    EXPECT_EQ(FamilyOf(copy), "Dutch801 Rm BT/Italic");
    copy.SetFamilyAndStyle(0xFFFF0000u);  // no such family: unchanged
    EXPECT_EQ(FamilyOf(copy), "Dutch801 Rm BT/Italic");

    int32 families = count_font_families();
    // Without a family the loop would check nothing and name would stay unset for the style lookup
    // after it.
    ASSERT_GT(families, 0);
    font_family name;
    uint32 flags = 0;
    bool sawFixed = false;
    for (int32 i = 0; i < families; i++) {
        ASSERT_EQ(get_font_family(i, &name, &flags), B_OK);
        EXPECT_GT(count_font_styles(name), 0);
        if (flags & B_IS_FIXED) sawFixed = true;
    }
    EXPECT_TRUE(sawFixed);
    // Valid indexes end at families - 1. After this failed call, name is still expected to hold
    // the last family, which get_font_style() uses.
    EXPECT_EQ(get_font_family(families, &name), B_BAD_VALUE);
    font_style style;
    uint16 face = 0;
    ASSERT_EQ(get_font_style(name, 0, &style, &face), B_OK);
    // Even a regular style reports a nonzero face, so zero would mean that face was not filled in.
    EXPECT_NE(face, 0);
}

TEST(FontTest, SettingsAreHeldInRangeAndMetricsScale) {
    BFont font;
    // Out of range values are moved to the nearest limit instead of being refused: shear stays
    // within 45 to 135, so 10 becomes 45 and 200 becomes 135. Negative rotation and size become 0.
    font.SetShear(10);
    EXPECT_EQ(font.Shear(), 45);
    font.SetShear(200);
    EXPECT_EQ(font.Shear(), 135);
    font.SetRotation(-1);
    EXPECT_EQ(font.Rotation(), 0);
    font.SetSize(-3);
    EXPECT_EQ(font.Size(), 0);
    // Spacing and encoding are not held to a range: unlike shear and size, the numbers come back
    // as given.
    font.SetSpacing(7);
    font.SetEncoding(12);
    EXPECT_EQ(font.Spacing(), 7);
    EXPECT_EQ(font.Encoding(), 12);

    font.SetSize(12);
    font_height small, large;
    font.GetHeight(&small);
    font.SetSize(24);
    font.GetHeight(&large);
    EXPECT_GT(small.ascent, 0);
    // Heights are proportional to size, so going from 12 to 24 doubles them.
    EXPECT_FLOAT_EQ(large.ascent, 2 * small.ascent);
    EXPECT_FLOAT_EQ(large.descent, 2 * small.descent);
    // The box is relative to the baseline origin with y growing downwards, so the ascent lies at a
    // negative y.
    EXPECT_TRUE(font.BoundingBox().Contains(BPoint(0, -large.ascent)));

    BFont fixed(be_fixed_font);
    fixed.SetSize(10);
    EXPECT_FLOAT_EQ(fixed.StringWidth("abcd"), 4 * fixed.StringWidth("a"));
    // The second argument limits the bytes measured, so only "a" counts.
    EXPECT_FLOAT_EQ(fixed.StringWidth("ab", 1), fixed.StringWidth("a"));
    EXPECT_EQ(fixed.StringWidth(nullptr), 0);
    BFont japanese;
    // A NULL style leaves the choice of style to the family.
    ASSERT_EQ(japanese.SetFamilyAndStyle("Haru Tohaba", NULL), B_OK);
    EXPECT_TRUE(japanese.IsFullAndHalfFixed());
    // A kana takes two cells.
    EXPECT_FLOAT_EQ(japanese.StringWidth("\xE3\x81\x82"), 2 * japanese.StringWidth("a"));
    // The cast matters: shifting a plain int by 49 bits would be undefined.
    EXPECT_TRUE(japanese.Blocks().Includes(unicode_block(0, uint64(1) << 49)));
}

// Each test gets a new fixture and so starts with an empty view. The view is not attached to a
// window, so editing has to work without one.
class TextViewTest : public ::testing::Test {
protected:
    TextViewTest() : view(BRect(0, 0, 199, 99), "text", BRect(0, 0, 199, 99), 0, 0) {}

    // Hands all bytes over in a single KeyDown() call, so a multi-byte character arrives whole and
    // "\b" acts as a backspace.
    void Type(const char* bytes) { view.KeyDown(bytes, static_cast<int32>(strlen(bytes))); }
    // Both offsets start at -1, which no real selection has, so a call that fills in nothing shows
    // up as "-1..-1".
    std::string Selection() {
        int32 start = -1, finish = -1;
        view.GetSelection(&start, &finish);
        return std::to_string(start) + ".." + std::to_string(finish);
    }
    undo_state Undo(bool* isRedo) { return view.UndoState(isRedo); }

    BTextView view;
};

TEST_F(TextViewTest, LinesAndSelection) {
    EXPECT_STREQ(view.Text(), "");
    EXPECT_EQ(view.CountLines(), 1);
    view.SetText("one\ntwo\nthree");
    // The lines start at 0, 4 and 8, as each newline counts in the line it ends: 4 + 4 + 5 = 13
    // bytes. A line number past the last gives the end of the text.
    EXPECT_EQ(view.TextLength(), 13);
    EXPECT_EQ(view.CountLines(), 3);
    EXPECT_EQ(view.OffsetAt(2), 8);
    EXPECT_EQ(view.OffsetAt(9), 13);
    EXPECT_EQ(view.LineAt(4), 1);
    // Offsets given backwards are put in order.
    view.Select(10, 5);
    EXPECT_EQ(Selection(), "5..10");
    EXPECT_EQ(view.CurrentLine(), 1);
    // Offsets outside the text are clamped to 0 and to its length, 13.
    view.Select(-4, 99);
    EXPECT_EQ(Selection(), "0..13");
    view.GoToLine(2);
    EXPECT_EQ(Selection(), "8..8");
    char buffer[8];
    // Copies three bytes and adds a terminating null, so the buffer needs room for one byte more
    // than the length.
    view.GetText(4, 3, buffer);
    EXPECT_STREQ(buffer, "two");
    EXPECT_EQ(view.ByteAt(12), 'e');
    // Offset 13 is the end of the text, just past the last byte, and reads as 0.
    EXPECT_EQ(view.ByteAt(13), 0);
}

TEST_F(TextViewTest, TypingIsUndoneAndRedoneAsOneEdit) {
    bool isRedo = true;
    EXPECT_EQ(Undo(&isRedo), B_UNDO_UNAVAILABLE);
    view.SetText("Hello");
    // The four calls build " w", " wox", " wo" and " world". The backspace only removes typed
    // text, so it joins the same edit instead of starting another.
    Type(" w");
    Type("ox");
    Type("\b");
    Type("rld");
    EXPECT_STREQ(view.Text(), "Hello world");
    EXPECT_EQ(Undo(&isRedo), B_UNDO_TYPING);
    EXPECT_FALSE(isRedo);
    // There is one step of history. Undoing turns it into a redo, so the same call, made again,
    // brings the text back.
    view.Undo(NULL);
    EXPECT_STREQ(view.Text(), "Hello");
    EXPECT_EQ(Undo(&isRedo), B_UNDO_TYPING);
    EXPECT_TRUE(isRedo);
    view.Undo(NULL);
    EXPECT_STREQ(view.Text(), "Hello world");
    // The redone text is left selected, from the 5 bytes of "Hello" to the end at 11.
    EXPECT_EQ(Selection(), "5..11");

    // A programmatic change ends what can be undone; so does switching undo off.
    view.Select(11, 11);
    view.Insert("!");
    EXPECT_EQ(Undo(&isRedo), B_UNDO_UNAVAILABLE);
    // Creates a new edit that could be undone, so the check below tests the switch and not the
    // earlier Insert().
    Type("?");
    view.SetDoesUndo(false);
    EXPECT_EQ(Undo(&isRedo), B_UNDO_UNAVAILABLE);
    view.Undo(NULL);
    EXPECT_STREQ(view.Text(), "Hello world!?");
}

TEST_F(TextViewTest, CutPasteAndClearGoThroughTheClipboard) {
    // A clipboard with its own name keeps the test away from the system clipboard.
    BClipboard clipboard("text view test");
    view.SetText("alpha beta");
    // Takes the space too, which is why the paste below gives "betaalpha " with a blank at the
    // end.
    view.Select(0, 6);
    view.Cut(&clipboard);
    EXPECT_STREQ(view.Text(), "beta");
    EXPECT_EQ(Undo(nullptr), B_UNDO_CUT);
    view.Select(4, 4);
    view.Paste(&clipboard);
    EXPECT_STREQ(view.Text(), "betaalpha ");
    EXPECT_EQ(Undo(nullptr), B_UNDO_PASTE);
    view.Undo(&clipboard);
    EXPECT_STREQ(view.Text(), "beta");
    view.SelectAll();
    // Deletes the selection without involving a clipboard, and is recorded as its own kind of
    // edit.
    view.Clear();
    EXPECT_STREQ(view.Text(), "");
    EXPECT_EQ(Undo(nullptr), B_UNDO_CLEAR);

    // A view that is not editable ignores both pasting and typing.
    view.MakeEditable(false);
    view.Paste(&clipboard);
    Type("x");
    EXPECT_STREQ(view.Text(), "");
}

TEST_F(TextViewTest, MaxBytesCutsAtCharacterBoundaries) {
    view.SetText("abc\xC3\xA9");  // "abcé": 5 bytes
    // The limit of 4 falls between the two bytes of the last character, so the whole character
    // goes and 3 bytes remain.
    view.SetMaxBytes(4);
    EXPECT_STREQ(view.Text(), "abc");
    Type("\xC3\xA9");  // does not fit whole
    EXPECT_STREQ(view.Text(), "abc");
    Type("d");
    // "d" has filled the fourth byte, so this key is dropped without disturbing the text.
    Type("e");
    EXPECT_STREQ(view.Text(), "abcd");
    EXPECT_EQ(view.MaxBytes(), 4);
}

TEST_F(TextViewTest, AutoindentRepeatsTheLeadingBlanks) {
    view.SetAutoindent(true);
    view.SetText("  \tindented");
    // The new line begins with a copy of the blanks that open the line above, two spaces and a
    // tab, so "x" lands after them.
    Type("\n");
    Type("x");
    EXPECT_STREQ(view.Text(), "  \tindented\n  \tx");
    EXPECT_EQ(view.CurrentLine(), 1);
}

TEST(TextControlTest, FieldHoldsTheTextAndUserEditsPostTheModificationMessage) {
    // The window is never shown, so its loop does not run and posted messages stay in the queue,
    // where IsMessageWaiting() can see them.
    BWindow* window = new BWindow(BRect(0, 0, 299, 99), "w", B_TITLED_WINDOW, 0);
    BTextControl* control =
        new BTextControl(BRect(10, 10, 209, 29), "name", "Name:", "Ada", new BMessage('invk'));
    window->AddChild(control);
    ASSERT_NE(control->TextView(), nullptr);
    EXPECT_STREQ(control->TextView()->Name(), "_input_");
    EXPECT_EQ(control->TextView()->Parent(), control);
    EXPECT_STREQ(control->Text(), "Ada");
    EXPECT_STREQ(control->Label(), "Name:");
    EXPECT_EQ(control->Message()->what, 'invk');
    // The divider starts at half the control's width, rounded down: 209 - 10 = 199, and 199 / 2
    // gives 99.
    EXPECT_EQ(control->Divider(), 99);
    control->SetDivider(50);
    // The text view begins two units to the right of the divider.
    EXPECT_EQ(control->TextView()->Frame().left, 52);

    control->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_CENTER);
    // Both start as left, different from what was set, so the values compared must come from the
    // call.
    alignment forLabel = B_ALIGN_LEFT, forText = B_ALIGN_LEFT;
    control->GetAlignment(&forLabel, &forText);
    EXPECT_EQ(forLabel, B_ALIGN_RIGHT);
    EXPECT_EQ(forText, B_ALIGN_CENTER);
    EXPECT_EQ(control->TextView()->Alignment(), B_ALIGN_CENTER);

    // Focus given to the control passes on to its text view, which takes the keys.
    control->MakeFocus();
    EXPECT_TRUE(control->TextView()->IsFocus());

    EXPECT_FALSE(window->IsMessageWaiting());
    control->SetText("Grace");  // not an edit by the user
    // Changes the text but has nothing to post; it accounts for the first of the two exclamation
    // marks checked below.
    control->TextView()->KeyDown("!", 1);
    EXPECT_FALSE(window->IsMessageWaiting());  // no modification message yet
    control->SetModificationMessage(new BMessage('modi'));
    control->TextView()->KeyDown("!", 1);
    EXPECT_STREQ(control->Text(), "Grace!!");
    EXPECT_TRUE(window->IsMessageWaiting());
    // Deletes the window together with the control attached to it, so neither is deleted here.
    window->Quit();
}

TEST(StringViewTest, KeepsANullText) {
    // NULL is kept apart from an empty string and comes back as a null pointer, so callers must
    // check before using the text.
    BStringView label(BRect(0, 0, 99, 19), "label", NULL);
    EXPECT_EQ(label.Text(), nullptr);
    label.SetText("Status");
    EXPECT_STREQ(label.Text(), "Status");
    label.SetAlignment(B_ALIGN_RIGHT);
    EXPECT_EQ(label.Alignment(), B_ALIGN_RIGHT);
    float width = 0, height = 0;
    label.GetPreferredSize(&width, &height);
    // The preferred width is exactly that of the text in the plain font, with no margin.
    EXPECT_FLOAT_EQ(width, be_plain_font->StringWidth("Status"));
    EXPECT_GT(height, 0);
    label.SetText(NULL);
    EXPECT_EQ(label.Text(), nullptr);
}

}  // namespace
