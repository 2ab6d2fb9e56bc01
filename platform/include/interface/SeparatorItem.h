// BSeparatorItem: a line between the items of a menu; it is never enabled and sends nothing.
#ifndef _SEPARATORITEM_H
#define _SEPARATORITEM_H

#include <MenuItem.h>

class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();
    virtual ~BSeparatorItem();

    // A separator stays disabled.
    virtual void SetEnabled(bool enabled);
    // No width of its own, and a short height.
    virtual void GetContentSize(float* width, float* height);
};

#endif  // _SEPARATORITEM_H
