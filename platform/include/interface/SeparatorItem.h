// BSeparatorItem: a interface kit class the library names in its traces; it has no state yet.
#ifndef _SEPARATORITEM_H
#define _SEPARATORITEM_H

class BSeparatorItem {
public:
    BSeparatorItem() {}
    virtual ~BSeparatorItem() {}
};

#endif  // _SEPARATORITEM_H
