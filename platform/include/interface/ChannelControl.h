// BChannelControl: a control with a value per channel (the channels of a mixer, say). The
// library names it in its traces only: this layer keeps the number of channels and nothing
// of their values.
#ifndef _CHANNELCONTROL_H
#define _CHANNELCONTROL_H

#include <Control.h>

class BChannelControl : public BControl {
public:
    BChannelControl() : BChannelControl(BRect(), NULL, NULL, NULL) {}
    BChannelControl(BRect frame, const char* name, const char* label, BMessage* model,
                    int32 channelCount = 1, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                    uint32 flags = B_WILL_DRAW)
        : BControl(frame, name, label, model, resizingMode, flags),
          fChannelCount(channelCount > 0 ? channelCount : 1) {}
    virtual ~BChannelControl() {}

    int32 CountChannels() const { return fChannelCount; }

private:
    int32 fChannelCount;
};

#endif  // _CHANNELCONTROL_H
