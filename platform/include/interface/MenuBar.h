// BMenuBar: the menu across the top of a window (or inside a menu field), its items in a
// row; each item as a rule holds a submenu.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <InterfaceEnums.h>
#include <Menu.h>

class BMenuBar : public BMenu {
public:
    // With resizeToFit the bar takes the height of its items (and their width too unless it
    // follows the left and right sides). The border starts as B_BORDER_FRAME.
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    virtual ~BMenuBar();

    // Any value is kept.
    virtual void SetBorder(menu_bar_border border);
    menu_bar_border Border() const { return fBorder; }

private:
    menu_bar_border fBorder;
};

#endif  // _MENU_BAR_H
