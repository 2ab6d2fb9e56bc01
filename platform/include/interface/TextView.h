// BTextView: editable text with a selection, one level of undo and the clipboard. There is no
// display: lines are the text's paragraphs (ended by "\n"), and the text is never wrapped.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <InterfaceEnums.h>
#include <View.h>

#include <string>

class BClipboard;

// Keys that KeyDown edits with, besides the characters it inserts.
#ifndef B_BACKSPACE
#define B_BACKSPACE 0x08
#endif
#ifndef B_DELETE
#define B_DELETE 0x7f
#endif

class BTextView : public BView {
public:
    // Editable, selectable, undoable and wrapping, left aligned, B_CMAP8, tab width 28, no
    // byte limit; the font and colour, when given, are the view's.
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
              const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
    virtual ~BTextView();

    // Programmatic changes keep to MaxBytes (cut at a character boundary), put the caret
    // after the change and make the last edit no longer undoable.
    void SetText(const char* text);
    void SetText(const char* text, int32 length);
    void Insert(const char* text);
    void Insert(const char* text, int32 length);
    void Insert(int32 offset, const char* text, int32 length);
    void Delete();
    void Delete(int32 start, int32 finish);

    // Never NULL: "" for an empty view.
    const char* Text() const { return fText.c_str(); }
    int32 TextLength() const { return static_cast<int32>(fText.size()); }
    void GetText(int32 offset, int32 length, char* buffer) const;
    uchar ByteAt(int32 offset) const;

    // Line i starts after the i-th "\n"; an empty text has one line.
    int32 CountLines() const;
    // The line of the selection's start.
    int32 CurrentLine() const;
    void GoToLine(int32 lineIndex);
    int32 LineAt(int32 offset) const;
    int32 OffsetAt(int32 lineIndex) const;

    // Offsets are held within the text; finish before start is swapped.
    virtual void Select(int32 start, int32 finish);
    void SelectAll();
    void GetSelection(int32* start, int32* finish) const;

    // Typing: the bytes replace the selection; B_BACKSPACE and B_DELETE remove the selection
    // or one character. With autoindent a line end takes the leading blanks of its line.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    // The clipboard's data is "text/plain" (B_MIME_TYPE). A NULL clipboard is be_clipboard.
    virtual void Cut(BClipboard* clipboard);
    virtual void Copy(BClipboard* clipboard);
    virtual void Paste(BClipboard* clipboard);
    // Removes the selection.
    virtual void Clear();

    // One level: the last typing, cut, paste or clear. Undo reverts it and makes it a redo;
    // Undo again restores it.
    virtual void Undo(BClipboard* clipboard);
    undo_state UndoState(bool* isRedo) const;
    void SetDoesUndo(bool undo);
    bool DoesUndo() const { return fDoesUndo; }

    void MakeEditable(bool editable = true) { fEditable = editable; }
    bool IsEditable() const { return fEditable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return fSelectable; }
    void MakeResizable(bool resize, BView* resizeView = NULL);
    bool IsResizable() const { return fResizable; }
    void SetStylable(bool stylable) { fStylable = stylable; }
    bool IsStylable() const { return fStylable; }
    void SetTabWidth(float width) { fTabWidth = width; }
    float TabWidth() const { return fTabWidth; }
    void SetTextRect(BRect rect) { fTextRect = rect; }
    BRect TextRect() const { return fTextRect; }
    void SetWordWrap(bool wrap) { fWordWrap = wrap; }
    bool DoesWordWrap() const { return fWordWrap; }
    // Cuts the text to the new limit when it is longer; a limit below 0 is taken as 0.
    void SetMaxBytes(int32 max);
    int32 MaxBytes() const { return fMaxBytes; }
    void SetAlignment(alignment flag) { fAlignment = flag; }
    alignment Alignment() const { return fAlignment; }
    void SetAutoindent(bool state) { fAutoindent = state; }
    bool DoesAutoindent() const { return fAutoindent; }
    void SetColorSpace(color_space colors) { fColorSpace = colors; }
    color_space ColorSpace() const { return fColorSpace; }
    // The text stays as typed; only its display would be hidden.
    void HideTyping(bool enabled) { fTypingHidden = enabled; }
    bool IsTypingHidden() const { return fTypingHidden; }

    // The text's width in the view's font and its lines' height.
    virtual void GetPreferredSize(float* width, float* height);

private:
    // The last undoable edit: at offset, removed was replaced by inserted.
    struct UndoRecord {
        undo_state state = B_UNDO_UNAVAILABLE;
        bool isRedo = false;
        int32 offset = 0;
        std::string removed;
        std::string inserted;
    };

    void InitObject(BRect textRect);
    // The length of text[0, length) that fits the limit without splitting a character.
    int32 FittingLength(const char* text, int32 length, int32 room) const;
    // Replaces [start, finish) with the text; gives the length inserted.
    int32 Replace(int32 start, int32 finish, const char* text, int32 length);
    // An edit by the user, recorded for undo.
    void EditSelection(undo_state state, const char* text, int32 length);
    void ForgetUndo() { fUndo = UndoRecord(); }
    int32 ClampOffset(int32 offset) const;

    std::string fText;
    int32 fSelectionStart;
    int32 fSelectionEnd;
    UndoRecord fUndo;
    BRect fTextRect;
    float fTabWidth;
    int32 fMaxBytes;
    alignment fAlignment;
    color_space fColorSpace;
    bool fDoesUndo;
    bool fEditable;
    bool fSelectable;
    bool fResizable;
    bool fStylable;
    bool fWordWrap;
    bool fAutoindent;
    bool fTypingHidden;
};

#endif  // _TEXT_VIEW_H
