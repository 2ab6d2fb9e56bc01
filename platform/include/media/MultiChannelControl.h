// BMultiChannelControl: a media kit class the library names in its traces; it has no state yet.
#ifndef _MULTICHANNELCONTROL_H
#define _MULTICHANNELCONTROL_H

class BMultiChannelControl {
public:
    BMultiChannelControl() {}
    virtual ~BMultiChannelControl() {}
};

#endif  // _MULTICHANNELCONTROL_H
