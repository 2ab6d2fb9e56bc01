// BTextControl: the label, the divider and the text field that reports the user's edits.
#include <Message.h>
#include <TextControl.h>
#include <Window.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

// The text field of a text control: every edit by the user tells the control.
class TextControlInput : public BTextView {
public:
    // The text area is inset by one on each side of the field, and the control is only pointed to,
    // not owned.
    TextControlInput(BTextControl* control, BRect frame)
        : BTextView(frame, "_input_", BRect(1, 1, frame.Width() - 1, frame.Height() - 1),
                    B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
          fControl(control) {
        SetWordWrap(false);
    }
    // If the field is deleted before its control, the control has to hear of it so that it does
    // not keep using the field.
    ~TextControlInput() override {
        if (fControl != NULL) fControl->TextViewGone();
    }

    // This and the editing overrides below run the inherited action inside Edit(), which decides
    // whether the control hears of it.
    void KeyDown(const char* bytes, int32 numBytes) override {
        Edit([&] { BTextView::KeyDown(bytes, numBytes); });
    }
    void Cut(BClipboard* clipboard) override {
        Edit([&] { BTextView::Cut(clipboard); });
    }
    void Paste(BClipboard* clipboard) override {
        Edit([&] { BTextView::Paste(clipboard); });
    }
    void Clear() override {
        Edit([&] { BTextView::Clear(); });
    }
    void Undo(BClipboard* clipboard) override {
        Edit([&] { BTextView::Undo(clipboard); });
    }

    // Called by the control's destructor; after this neither edits nor the field's own destructor
    // call back.
    void ControlGone() { fControl = NULL; }

private:
    template <typename Action>
    void Edit(const Action& action) {
        // A copy is needed, since the action may change the buffer that Text() points to.
        // Comparing before and after means that a key which only moves the cursor reports nothing.
        std::string before = Text();
        action();
        if (fControl != NULL && before != Text()) fControl->TextModified();
    }

    BTextControl* fControl;
};

namespace {

constexpr float kFieldInset = 2;

// Copies with strdup(), which pairs with the free() calls on fLabel.
char* CopyText(const char* text) { return text != NULL ? strdup(text) : NULL; }

}  // namespace

// With a label, the divider starts in the middle: a frame 200 wide puts it at 100 and the field at
// 102. Without one it is 0 and the field starts at 2.
BTextControl::BTextControl(BRect frame, const char* name, const char* label,
                           const char* initialText, BMessage* message, uint32 resizingMode,
                           uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fLabel(CopyText(label)),
      fMessage(message),
      fModificationMessage(NULL),
      fTextView(NULL),
      fLabelAlignment(B_ALIGN_LEFT),
      fTextAlignment(B_ALIGN_LEFT),
      fDivider(label != NULL ? floorf(frame.Width() / 2) : 0) {
    BRect bounds = Bounds();
    BRect field(fDivider + kFieldInset, kFieldInset, bounds.right - kFieldInset,
                bounds.bottom - kFieldInset);
    fTextView = new TextControlInput(this, field);
    fTextView->SetText(initialText);
    AddChild(fTextView);
}

BTextControl::~BTextControl() {
    // The text field goes with the other children in ~BView; it must not call back.
    if (fTextView != NULL) static_cast<TextControlInput*>(fTextView)->ControlGone();
    free(fLabel);
    delete fMessage;
    delete fModificationMessage;
}

// The divider stays where it is, so a longer label does not move the field.
void BTextControl::SetLabel(const char* label) {
    free(fLabel);
    fLabel = CopyText(label);
    Invalidate();
}

void BTextControl::SetMessage(BMessage* message) {
    // Guards against deleting the very message that is being set; the control owns whichever one
    // it holds.
    if (message == fMessage) return;
    delete fMessage;
    fMessage = message;
}

void BTextControl::SetText(const char* text) {
    if (fTextView != NULL) fTextView->SetText(text);
}

// Hands out the field's own text, or NULL once there is no field.
const char* BTextControl::Text() const { return fTextView != NULL ? fTextView->Text() : NULL; }

void BTextControl::SetModificationMessage(BMessage* message) {
    if (message == fModificationMessage) return;
    delete fModificationMessage;
    fModificationMessage = message;
}

void BTextControl::SetAlignment(alignment forLabel, alignment forText) {
    fLabelAlignment = forLabel;
    fTextAlignment = forText;
    // The field draws its own text, so it must be told of the alignment too; the label's alignment
    // is kept here alone.
    if (fTextView != NULL) fTextView->SetAlignment(forText);
    Invalidate();
}

void BTextControl::GetAlignment(alignment* forLabel, alignment* forText) const {
    if (forLabel != NULL) *forLabel = fLabelAlignment;
    if (forText != NULL) *forText = fTextAlignment;
}

void BTextControl::SetDivider(float position) {
    fDivider = position;
    if (fTextView != NULL) {
        // Read before MoveTo(), which shifts the right edge. That edge is then held while the left
        // one moves: a field from 102 to 198 with the divider at 60 starts at 62 and becomes 136
        // wide.
        BRect field = fTextView->Frame();
        float left = position + kFieldInset;
        fTextView->MoveTo(left, field.top);
        fTextView->ResizeTo(field.right - left, field.Height());
    }
    Invalidate();
}

// The keys are handled by the field, so focus is passed on to it, and the control takes focus
// itself only when the field is missing.
void BTextControl::MakeFocus(bool focus) {
    if (fTextView != NULL)
        fTextView->MakeFocus(focus);
    else
        BView::MakeFocus(focus);
}

// Keeps the present width and asks for one line of text plus the insets: a line height of 13 gives
// 13 + 4 + 2 = 19.
void BTextControl::GetPreferredSize(float* width, float* height) {
    font_height metrics;
    GetFontHeight(&metrics);
    float lineHeight = ceilf(metrics.ascent + metrics.descent + metrics.leading);
    if (width != NULL) *width = Bounds().Width();
    if (height != NULL) *height = lineHeight + 2 * kFieldInset + 2;
}

// Reached from Edit() after a real change of the text. The message is posted through the window
// with this control as its handler, so a control outside a window reports nothing.
void BTextControl::TextModified() {
    if (fModificationMessage != NULL && Window() != NULL)
        Window()->PostMessage(fModificationMessage, this);
}
