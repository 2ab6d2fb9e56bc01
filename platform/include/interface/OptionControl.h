// BOptionControl: a interface kit class the library names in its traces; it has no state yet.
#ifndef _OPTIONCONTROL_H
#define _OPTIONCONTROL_H

class BOptionControl {
public:
    BOptionControl() {}
    virtual ~BOptionControl() {}
};

#endif  // _OPTIONCONTROL_H
