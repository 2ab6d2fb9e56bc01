// BOptionPopUp: a interface kit class the library names in its traces; it has no state yet.
#ifndef _OPTIONPOPUP_H
#define _OPTIONPOPUP_H

class BOptionPopUp {
public:
    BOptionPopUp() {}
    virtual ~BOptionPopUp() {}
};

#endif  // _OPTIONPOPUP_H
