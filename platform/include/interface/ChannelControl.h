// BChannelControl: a interface kit class the library names in its traces; it has no state yet.
#ifndef _CHANNELCONTROL_H
#define _CHANNELCONTROL_H

class BChannelControl {
public:
    BChannelControl() {}
    virtual ~BChannelControl() {}
};

#endif  // _CHANNELCONTROL_H
