// BTextView: the text buffer, the selection, the undo record and the clipboard transfers.
#include <Clipboard.h>
#include <Message.h>
#include <TextView.h>
#include <TypeConstants.h>
#include <limits.h>
#include <string.h>

#include <algorithm>

namespace {

// Copy writes under this field name and Paste looks it up, so both must go on using the same
// string.
constexpr const char* kClipboardTextField = "text/plain";
constexpr float kDefaultTabWidth = 28;

// In UTF-8 each byte after the first of a character has 10 as its top two bits: 0xA9 & 0xC0 gives
// 0x80 and matches, while 'a' (0x61) gives 0x40 and does not.
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags) {
    InitObject(textRect);
}

// A NULL font or colour leaves in place what the BView constructor set.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags) {
    InitObject(textRect);
    if (initialFont != NULL) SetFont(initialFont);
    if (initialColor != NULL) SetHighColor(*initialColor);
}

BTextView::~BTextView() = default;

void BTextView::InitObject(BRect textRect) {
    fSelectionStart = fSelectionEnd = 0;
    fTextRect = textRect;
    fTabWidth = kDefaultTabWidth;
    // The largest int32 stands for no practical limit and lets Replace compute the room left
    // without a special case.
    fMaxBytes = INT32_MAX;
    fAlignment = B_ALIGN_LEFT;
    fColorSpace = B_CMAP8;
    fDoesUndo = true;
    fEditable = true;
    fSelectable = true;
    fResizable = false;
    fStylable = false;
    fWordWrap = true;
    fAutoindent = false;
    fTypingHidden = false;
}

// Offsets are byte positions from 0 to TextLength() inclusive, since a caret may stand after the
// last byte.
int32 BTextView::ClampOffset(int32 offset) const {
    return std::max<int32>(0, std::min(offset, TextLength()));
}

// Returns how many bytes of text fit in room without splitting a UTF-8 character. With the bytes
// 'a' C3 A9 and room 2, text[2] is a continuation byte, so the cut steps back to 1 and the half
// character is dropped.
int32 BTextView::FittingLength(const char* text, int32 length, int32 room) const {
    if (room <= 0) return 0;
    if (length <= room) return length;
    int32 cut = room;
    while (cut > 0 && IsContinuationByte(text[cut])) cut--;
    return cut;
}

// The setters and EditSelection change the buffer through here. It returns the bytes really
// inserted, which may be fewer than asked, so callers must place the caret by the result and not
// by length. A finish before start is raised to start and removes nothing.
int32 BTextView::Replace(int32 start, int32 finish, const char* text, int32 length) {
    start = ClampOffset(start);
    finish = std::max(start, ClampOffset(finish));
    if (text == NULL || length < 0) length = 0;
    // The length is an upper bound: the text also ends at its first NUL byte.
    length = static_cast<int32>(strnlen(text != NULL ? text : "", static_cast<size_t>(length)));
    // The bytes about to be replaced count as free. With a limit of 10, 8 bytes of text and 3 of
    // them replaced, the room is 10 - (8 - 3) = 5.
    int32 room = fMaxBytes - (TextLength() - (finish - start));
    int32 fitting = FittingLength(text, length, room);
    fText.replace(static_cast<size_t>(start), static_cast<size_t>(finish - start),
                  text != NULL ? text : "", static_cast<size_t>(fitting));
    Invalidate();
    return fitting;
}

void BTextView::SetText(const char* text) {
    SetText(text, text != NULL ? static_cast<int32>(strlen(text)) : 0);
}

void BTextView::SetText(const char* text, int32 length) {
    int32 inserted = Replace(0, TextLength(), text, length);
    fSelectionStart = fSelectionEnd = inserted;
    // The undo record holds a byte offset and the strings around it, which would no longer match
    // the buffer after an edit made outside EditSelection.
    ForgetUndo();
}

void BTextView::Insert(const char* text) {
    Insert(text, text != NULL ? static_cast<int32>(strlen(text)) : 0);
}

// Inserts at the start of the selection without removing the selected text; the selection then
// collapses behind the insertion.
void BTextView::Insert(const char* text, int32 length) { Insert(fSelectionStart, text, length); }

void BTextView::Insert(int32 offset, const char* text, int32 length) {
    offset = ClampOffset(offset);
    int32 inserted = Replace(offset, offset, text, length);
    fSelectionStart = fSelectionEnd = offset + inserted;
    ForgetUndo();
}

void BTextView::Delete() { Delete(fSelectionStart, fSelectionEnd); }

void BTextView::Delete(int32 start, int32 finish) {
    // Replace clamps its own copy of start, but the value is used again below as the caret, so it
    // has to be in range here too.
    start = ClampOffset(start);
    Replace(start, finish, "", 0);
    fSelectionStart = fSelectionEnd = start;
    ForgetUndo();
}

// The buffer needs room for length + 1 bytes because a NUL is added. A range past the end is
// shortened, and a negative length yields an empty string.
void BTextView::GetText(int32 offset, int32 length, char* buffer) const {
    if (buffer == NULL) return;
    offset = ClampOffset(offset);
    length = std::max<int32>(0, std::min(length, TextLength() - offset));
    memcpy(buffer, fText.data() + offset, static_cast<size_t>(length));
    buffer[length] = '\0';
}

uchar BTextView::ByteAt(int32 offset) const {
    if (offset < 0 || offset >= TextLength()) return 0;
    return static_cast<uchar>(fText[static_cast<size_t>(offset)]);
}

// Lines are separated by newlines, not ended by them: empty text has one line and "a\n" has two.
// Wrapping plays no part.
int32 BTextView::CountLines() const {
    return static_cast<int32>(std::count(fText.begin(), fText.end(), '\n')) + 1;
}

int32 BTextView::CurrentLine() const { return LineAt(fSelectionStart); }

void BTextView::GoToLine(int32 lineIndex) {
    int32 offset = OffsetAt(lineIndex);
    Select(offset, offset);
}

int32 BTextView::LineAt(int32 offset) const {
    offset = ClampOffset(offset);
    return static_cast<int32>(std::count(fText.begin(), fText.begin() + offset, '\n'));
}

// Skips one newline for each line before the wanted one. An index past the last line gives the end
// of the text, and a negative one gives 0.
int32 BTextView::OffsetAt(int32 lineIndex) const {
    size_t offset = 0;
    for (int32 line = 0; line < lineIndex; line++) {
        size_t end = fText.find('\n', offset);
        if (end == std::string::npos) return TextLength();
        offset = end + 1;
    }
    return static_cast<int32>(offset);
}

// Keeps the rule other methods rely on when they subtract the two ends: 0 <= fSelectionStart <=
// fSelectionEnd <= TextLength(). The ends may be passed in either order.
void BTextView::Select(int32 start, int32 finish) {
    start = ClampOffset(start);
    finish = ClampOffset(finish);
    if (finish < start) std::swap(start, finish);
    fSelectionStart = start;
    fSelectionEnd = finish;
}

void BTextView::SelectAll() { Select(0, TextLength()); }

void BTextView::GetSelection(int32* start, int32* finish) const {
    if (start != NULL) *start = fSelectionStart;
    if (finish != NULL) *finish = fSelectionEnd;
}

// Replaces the selection as a user edit and records it for Undo. The callers check fEditable; this
// method does not. The removed text is copied first because Replace destroys it.
void BTextView::EditSelection(undo_state state, const char* text, int32 length) {
    int32 start = fSelectionStart;
    std::string removed =
        fText.substr(static_cast<size_t>(start), static_cast<size_t>(fSelectionEnd - start));
    int32 inserted = Replace(start, fSelectionEnd, text, length);
    fSelectionStart = fSelectionEnd = start + inserted;
    if (!fDoesUndo) return;

    // Read back from the buffer, since Replace may have shortened the text to fit the limit.
    std::string insertedText =
        fText.substr(static_cast<size_t>(start), static_cast<size_t>(inserted));
    // Typing is merged into one undo step while it touches the end of the run. If "ab" was typed
    // at offset 4, typedEnd is 6: a character typed at 6 is appended to the record, and removing
    // the byte at 5 shortens it to "a". A record that has been undone is not extended.
    int32 typedEnd = fUndo.offset + static_cast<int32>(fUndo.inserted.size());
    bool extendsTyping = state == B_UNDO_TYPING && fUndo.state == B_UNDO_TYPING && !fUndo.isRedo &&
                         fUndo.offset <= start && start <= typedEnd;
    if (extendsTyping && removed.empty() && start == typedEnd) {
        // More characters typed at the end of the typing so far.
        fUndo.inserted += insertedText;
    } else if (extendsTyping && insertedText.empty() &&
               start + static_cast<int32>(removed.size()) == typedEnd) {
        // Backspaces over the characters just typed.
        fUndo.inserted.erase(static_cast<size_t>(start - fUndo.offset));
    } else {
        // An edit that cannot be merged overwrites the single record, so Undo reaches back one
        // step.
        fUndo.state = state;
        fUndo.isRedo = false;
        fUndo.offset = start;
        fUndo.removed = removed;
        fUndo.inserted = insertedText;
    }
}

void BTextView::KeyDown(const char* bytes, int32 numBytes) {
    if (!fEditable || bytes == NULL || numBytes <= 0) return;
    if (numBytes == 1 && (bytes[0] == B_BACKSPACE || bytes[0] == B_DELETE)) {
        // With a selection, both keys just remove it; without one, the character beside the caret
        // is selected first so that EditSelection can remove and record it.
        if (fSelectionStart == fSelectionEnd) {
            // One character before (backspace) or after (delete) the caret.
            int32 start = fSelectionStart, finish = fSelectionEnd;
            if (bytes[0] == B_BACKSPACE) {
                if (start == 0) return;
                // Steps back over continuation bytes to the first byte of the character. In "aé"
                // with the caret at 3, start goes to 2, a continuation byte, and then to 1.
                do start--;
                while (start > 0 && IsContinuationByte(fText[static_cast<size_t>(start)]));
            } else {
                if (finish == TextLength()) return;
                // Moves forward at least one byte, then past the continuation bytes, so the whole
                // character goes.
                do finish++;
                while (finish < TextLength() &&
                       IsContinuationByte(fText[static_cast<size_t>(finish)]));
            }
            fSelectionStart = start;
            fSelectionEnd = finish;
        }
        EditSelection(B_UNDO_TYPING, "", 0);
        return;
    }
    std::string typed(bytes, static_cast<size_t>(numBytes));
    if (fAutoindent && typed == "\n") {
        // Repeats the indentation of the current line after the newline. The scan stops at the
        // caret, so a caret standing inside the blanks copies just those to its left.
        size_t lineStart = static_cast<size_t>(OffsetAt(CurrentLine()));
        size_t blanks = lineStart;
        while (blanks < static_cast<size_t>(fSelectionStart) &&
               (fText[blanks] == ' ' || fText[blanks] == '\t'))
            blanks++;
        typed += fText.substr(lineStart, blanks - lineStart);
    }
    EditSelection(B_UNDO_TYPING, typed.data(), static_cast<int32>(typed.size()));
}

void BTextView::Cut(BClipboard* clipboard) {
    if (!fEditable || fSelectionStart == fSelectionEnd) return;
    Copy(clipboard);
    EditSelection(B_UNDO_CUT, "", 0);
}

void BTextView::Copy(BClipboard* clipboard) {
    if (clipboard == NULL) clipboard = be_clipboard;
    if (clipboard == NULL || fSelectionStart == fSelectionEnd || !clipboard->Lock()) return;
    clipboard->Clear();
    if (BMessage* data = clipboard->Data()) {
        // The bytes go in without a closing NUL; Paste depends on the stored size instead.
        data->AddData(kClipboardTextField, B_MIME_TYPE, fText.data() + fSelectionStart,
                      fSelectionEnd - fSelectionStart);
        clipboard->Commit();
    }
    clipboard->Unlock();
}

void BTextView::Paste(BClipboard* clipboard) {
    if (clipboard == NULL) clipboard = be_clipboard;
    if (!fEditable || clipboard == NULL || !clipboard->Lock()) return;
    // The data pointer refers to memory of the clipboard's message, so the text is copied out
    // before Unlock and the edit runs without holding the clipboard.
    std::string text;
    const void* data = NULL;
    ssize_t size = 0;
    if (BMessage* message = clipboard->Data()) {
        if (message->FindData(kClipboardTextField, B_MIME_TYPE, &data, &size) == B_OK)
            text.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    }
    clipboard->Unlock();
    if (!text.empty()) EditSelection(B_UNDO_PASTE, text.data(), static_cast<int32>(text.size()));
}

void BTextView::Clear() {
    if (!fEditable || fSelectionStart == fSelectionEnd) return;
    EditSelection(B_UNDO_CLEAR, "", 0);
}

// Undo and redo are the same swap. If "b" in "abc" was replaced by "XY", the record is offset 1,
// removed "b", inserted "XY"; this call restores "abc", exchanges the two strings and selects "b",
// and the next call brings back "aXYc".
void BTextView::Undo(BClipboard*) {
    if (!fDoesUndo || fUndo.state == B_UNDO_UNAVAILABLE) return;
    // The text before the edit always fitted, so the swap back needs no limit.
    fText.replace(static_cast<size_t>(fUndo.offset), fUndo.inserted.size(), fUndo.removed);
    std::swap(fUndo.removed, fUndo.inserted);
    fUndo.isRedo = !fUndo.isRedo;
    Select(fUndo.offset, fUndo.offset + static_cast<int32>(fUndo.inserted.size()));
    Invalidate();
}

// isRedo is left untouched when there is nothing to undo, so callers should look at the returned
// state first.
undo_state BTextView::UndoState(bool* isRedo) const {
    if (!fDoesUndo || fUndo.state == B_UNDO_UNAVAILABLE) return B_UNDO_UNAVAILABLE;
    if (isRedo != NULL) *isRedo = fUndo.isRedo;
    return fUndo.state;
}

void BTextView::SetDoesUndo(bool undo) {
    fDoesUndo = undo;
    if (!undo) ForgetUndo();
}

void BTextView::MakeSelectable(bool selectable) {
    fSelectable = selectable;
    if (!selectable) Select(fSelectionStart, fSelectionStart);
}

void BTextView::MakeResizable(bool resize, BView*) { fResizable = resize; }

// A negative limit counts as 0. Text already over the limit is cut at a character boundary, and
// the selection is clamped again because its ends may lie past the new end.
void BTextView::SetMaxBytes(int32 max) {
    fMaxBytes = std::max<int32>(0, max);
    if (TextLength() > fMaxBytes) {
        fText.resize(static_cast<size_t>(FittingLength(fText.data(), TextLength(), fMaxBytes)));
        ForgetUndo();
        Select(fSelectionStart, fSelectionEnd);
        Invalidate();
    }
}

// Measures the lines between newlines: the width is that of the widest, the height the line count
// times the font's line height. Empty text still takes one line.
void BTextView::GetPreferredSize(float* width, float* height) {
    float widest = 0;
    size_t lineStart = 0;
    for (int32 line = 0; line < CountLines(); line++) {
        size_t end = fText.find('\n', lineStart);
        if (end == std::string::npos) end = fText.size();
        widest = std::max(
            widest, StringWidth(fText.data() + lineStart, static_cast<int32>(end - lineStart)));
        lineStart = end + 1;
    }
    font_height metrics;
    GetFontHeight(&metrics);
    if (width != NULL) *width = widest;
    if (height != NULL)
        *height = CountLines() * (metrics.ascent + metrics.descent + metrics.leading);
}
