// BButton: a control that sends its message when it is pressed.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BButton();

    // The default button of a window answers the Enter key. Making a button the default
    // takes that role from the window's previous default button.
    virtual void MakeDefault(bool flag);
    bool IsDefault() const { return fIsDefault; }

    // Enter and the space bar press the button: it invokes.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    // The label's width with room for the border, and one line of the font.
    virtual void GetPreferredSize(float* width, float* height);

private:
    bool fIsDefault;
};

#endif  // _BUTTON_H
