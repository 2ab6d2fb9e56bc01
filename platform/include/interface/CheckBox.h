// BCheckBox: a labelled box that the user switches between on and off.
#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H

#include <Control.h>

class BCheckBox : public BControl {
public:
    BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BCheckBox();

    // The space bar toggles the value and invokes.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    // The box and the label's width, and one line of the font.
    virtual void GetPreferredSize(float* width, float* height);
};

#endif  // _CHECK_BOX_H
