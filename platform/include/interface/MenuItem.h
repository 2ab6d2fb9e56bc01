// BMenuItem: one entry of a menu: a label, a message sent when the item is invoked, a
// keyboard shortcut with its modifiers, a trigger character, a mark, and its frame in the
// menu. An item can hold a submenu instead of sending a message. BSeparatorItem, a line
// between items, is declared in SeparatorItem.h.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <InterfaceDefs.h>
#include <Invoker.h>
#include <Menu.h>
#include <Rect.h>

class BMenu;
class BMessage;

class BMenuItem : public BInvoker {
public:
    // Takes ownership of message. A shortcut character is always used with the command key:
    // B_COMMAND_KEY is added to its modifiers (there are none without a shortcut).
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // An item that opens submenu, which it owns; its label is the submenu's name.
    BMenuItem(BMenu* submenu, BMessage* message = NULL);
    // Leaves its menu and deletes its submenu.
    virtual ~BMenuItem();

    // A copy of the label; NULL for none.
    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel; }
    // An item is enabled when it is set so and its menu is; an item with a submenu when
    // the submenu is.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // In a menu in radio mode marking an item unmarks the others; in a menu whose label
    // comes from the marked item the menu's own item takes the label.
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }
    // The character of the label that the user types to choose the item; 0 for none.
    virtual void SetTrigger(char trigger);
    char Trigger() const { return fTrigger; }
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    // The shortcut character, 0 for none; its modifiers go to modifiers when not NULL.
    char Shortcut(uint32* modifiers = NULL) const;

    BMenu* Submenu() const { return fSubmenu; }
    // The menu the item is in; NULL before it is added to one.
    BMenu* Menu() const { return fMenu; }
    // The item's place in its menu's coordinates; an invalid rectangle outside a menu.
    BRect Frame() const { return fFrame; }

    // Sends a copy of message (or of the item's own) with "when", "source" and "index" (the
    // item's place in its menu). Without a target of its own the item sends to the window of
    // its menu. A disabled item sends nothing (B_NOT_ALLOWED). In radio mode the item is
    // marked first.
    virtual status_t Invoke(BMessage* message = NULL);

    // The room the item's content needs: the label's width and one line of the menu's font.
    virtual void GetContentSize(float* width, float* height);

private:
    friend class BMenu;

    BMenuItem(const BMenuItem&) = delete;
    BMenuItem& operator=(const BMenuItem&) = delete;

    void SetMenu(BMenu* menu) { fMenu = menu; }
    void SetFrame(BRect frame) { fFrame = frame; }
    void LabelChanged();

    char* fLabel;
    BMenu* fSubmenu;
    BMenu* fMenu;
    BRect fFrame;
    uint32 fModifiers;
    char fShortcut;
    char fTrigger;
    bool fEnabled;
    bool fMarked;
};

#include <SeparatorItem.h>

#endif  // _MENU_ITEM_H
