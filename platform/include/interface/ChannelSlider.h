// BChannelSlider: a interface kit class the library names in its traces; it has no state yet.
#ifndef _CHANNELSLIDER_H
#define _CHANNELSLIDER_H

class BChannelSlider {
public:
    BChannelSlider() {}
    virtual ~BChannelSlider() {}
};

#endif  // _CHANNELSLIDER_H
