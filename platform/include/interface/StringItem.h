// BStringItem: a interface kit class the library names in its traces; it has no state yet.
#ifndef _STRINGITEM_H
#define _STRINGITEM_H

class BStringItem {
public:
    BStringItem() {}
    virtual ~BStringItem() {}
};

#endif  // _STRINGITEM_H
