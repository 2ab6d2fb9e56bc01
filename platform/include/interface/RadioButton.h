// BRadioButton: one of a group of buttons, the children of one parent, of which at most one
// is on.
#ifndef _RADIO_BUTTON_H
#define _RADIO_BUTTON_H

#include <Control.h>

class BRadioButton : public BControl {
public:
    BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BRadioButton();

    // Turning a radio button on turns off the other radio buttons among its siblings.
    virtual void SetValue(int32 value);
    // The space bar turns the button on and invokes.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void GetPreferredSize(float* width, float* height);
};

#endif  // _RADIO_BUTTON_H
