// BOptionPopUp: an option control that offers its options in a pop-up menu. The library
// names it in its traces only.
#ifndef _OPTIONPOPUP_H
#define _OPTIONPOPUP_H

#include <OptionControl.h>

class BOptionPopUp : public BOptionControl {
public:
    BOptionPopUp() : BOptionPopUp(BRect(), NULL, NULL, NULL) {}
    BOptionPopUp(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW)
        : BOptionControl(frame, name, label, message, resizingMode, flags) {}
    virtual ~BOptionPopUp() {}
};

#endif  // _OPTIONPOPUP_H
