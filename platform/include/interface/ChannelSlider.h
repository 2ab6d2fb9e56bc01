// BChannelSlider: a channel control shown as a slider per channel. The library names it in
// its traces only.
#ifndef _CHANNELSLIDER_H
#define _CHANNELSLIDER_H

#include <ChannelControl.h>

class BChannelSlider : public BChannelControl {
public:
    BChannelSlider() : BChannelSlider(BRect(), NULL, NULL, NULL) {}
    BChannelSlider(BRect area, const char* name, const char* label, BMessage* model,
                   int32 channels = 1, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                   uint32 flags = B_WILL_DRAW)
        : BChannelControl(area, name, label, model, channels, resizingMode, flags) {}
    virtual ~BChannelSlider() {}
};

#endif  // _CHANNELSLIDER_H
