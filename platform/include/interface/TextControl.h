// BTextControl: a label and a one-line text field (a BTextView child named "_input_") beside
// it, the divider between them, and a message sent whenever the user changes the text.
//
// On the platform it is a BControl. This layer's first interface classes have no BControl
// yet, so it is a BView that keeps the control's label and invocation message itself.
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H

#include <InterfaceEnums.h>
#include <TextView.h>
#include <View.h>

class BMessage;

class BTextControl : public BView {
public:
    // Takes ownership of message. With a label the divider is at half the width, without
    // one at 0; both alignments are B_ALIGN_LEFT.
    BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
                 BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BTextControl();

    void SetLabel(const char* label);
    const char* Label() const { return fLabel; }
    // The invocation message, owned by the control.
    void SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage; }

    void SetText(const char* text);
    // The text view's text; NULL when the text view is gone.
    const char* Text() const;
    BTextView* TextView() const { return fTextView; }

    // Owned by the control; a copy goes to the window whenever the user edits the text.
    void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return fModificationMessage; }

    void SetAlignment(alignment forLabel, alignment forText);
    void GetAlignment(alignment* forLabel, alignment* forText) const;
    // Moves the text field's left edge to the divider.
    void SetDivider(float position);
    float Divider() const { return fDivider; }

    // The focus goes to the text field.
    virtual void MakeFocus(bool focus = true);
    virtual void GetPreferredSize(float* width, float* height);

private:
    friend class TextControlInput;

    void TextModified();
    void TextViewGone() { fTextView = NULL; }

    char* fLabel;
    BMessage* fMessage;
    BMessage* fModificationMessage;
    BTextView* fTextView;
    alignment fLabelAlignment;
    alignment fTextAlignment;
    float fDivider;
};

#endif  // _TEXT_CONTROL_H
