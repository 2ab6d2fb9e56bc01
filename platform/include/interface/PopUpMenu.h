// BPopUpMenu: a menu that opens where the user clicks, or from a menu field; as a rule in
// radio mode, its label taken from the marked item.
#ifndef _POP_UP_MENU_H
#define _POP_UP_MENU_H

#include <Menu.h>

class BPopUpMenu : public BMenu {
public:
    BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
               menu_layout layout = B_ITEMS_IN_COLUMN);
    virtual ~BPopUpMenu();

    // Whether a menu opened without waiting deletes itself once it closes.
    void SetAsyncAutoDestruct(bool on) { fAsyncAutoDestruct = on; }
    bool AsyncAutoDestruct() const { return fAsyncAutoDestruct; }

private:
    bool fAsyncAutoDestruct;
};

#endif  // _POP_UP_MENU_H
