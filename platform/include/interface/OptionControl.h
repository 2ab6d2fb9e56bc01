// BOptionControl: a control that offers a choice among named options. The library names it
// in its traces only: this layer keeps the control and nothing of the options.
#ifndef _OPTIONCONTROL_H
#define _OPTIONCONTROL_H

#include <Control.h>

class BOptionControl : public BControl {
public:
    BOptionControl() : BOptionControl(BRect(), NULL, NULL, NULL) {}
    BOptionControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW)
        : BControl(frame, name, label, message, resizingMode, flags) {}
    virtual ~BOptionControl() {}
};

#endif  // _OPTIONCONTROL_H
