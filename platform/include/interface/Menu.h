// BMenu: a view that holds a list of menu items, laid out in a column, in a row, or in a
// matrix where each item has the frame it was given. A menu owns its items (and through
// them its submenus) and deletes them; RemoveItem gives an item back to the caller.
#ifndef _MENU_H
#define _MENU_H

#include <InterfaceDefs.h>
#include <InterfaceEnums.h>
#include <List.h>
#include <Messenger.h>
#include <View.h>

#include <vector>

class BHandler;
class BMenuItem;

class BMenu : public BView {
public:
    // A column or a row of items; the menu's frame grows to fit them.
    BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    // A matrix of the given size, whose items bring their own frames.
    BMenu(const char* name, float width, float height);
    virtual ~BMenu();

    // An item belongs to one menu: NULL, an item already in a menu and an index past the
    // end are refused. In a matrix, items need a frame; elsewhere they get none.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenuItem* item, BRect frame);
    // The submenu in a new item of its own.
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    bool AddItem(BMenu* submenu, BRect frame);
    bool AddSeparatorItem();
    // Each takes the item out without deleting it (unless deleteItems says so).
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
    // Takes out the item holding submenu and deletes that item, but not the submenu.
    bool RemoveItem(BMenu* submenu);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const { return static_cast<int32>(fItems.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    int32 IndexOf(const BMenu* submenu) const;
    // Searches this menu, then its submenus, depth first.
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindMarked() const;

    // Sets the target of every item of this menu (not of its submenus).
    virtual status_t SetTargetForItems(BHandler* target);
    virtual status_t SetTargetForItems(BMessenger messenger);

    // A menu is enabled when it is set so and its supermenu is.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    // Only one item of a menu in radio mode is marked at a time.
    virtual void SetRadioMode(bool on);
    bool IsRadioMode() const { return fRadioMode; }
    virtual void SetTriggersEnabled(bool enabled);
    bool AreTriggersEnabled() const { return fTriggersEnabled; }
    // The widest an item's content may be laid out; 0 for no limit.
    virtual void SetMaxContentWidth(float width);
    float MaxContentWidth() const { return fMaxContentWidth; }
    // The item that holds this menu shows the marked item's label.
    virtual void SetLabelFromMarked(bool on);
    bool IsLabelFromMarked() const { return fLabelFromMarked; }

    menu_layout Layout() const { return fLayout; }
    BMenu* Supermenu() const;
    BMenuItem* Superitem() const { return fSuperitem; }

    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    // The size of the laid-out items.
    virtual void GetPreferredSize(float* width, float* height);

protected:
    // For menu bars: a menu with a frame of its own, which resizes to fit its items only
    // when resizeToFit says so (and then only in height when it follows left and right).
    BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
          bool resizeToFit);

private:
    friend class BMenuItem;

    void InitMenu(menu_layout layout, bool resizeToFit);
    bool InsertItem(BMenuItem* item, int32 index, const BRect* frame);
    bool InsertSubmenu(BMenu* submenu, int32 index, const BRect* frame);
    // Gives every item its frame and, when the menu fits its items, resizes the menu.
    void LayoutItems();
    void ItemMarked(BMenuItem* item);
    void SetSuperitem(BMenuItem* item) { fSuperitem = item; }

    std::vector<BMenuItem*> fItems;
    BMenuItem* fSuperitem;
    menu_layout fLayout;
    float fMaxContentWidth;
    float fPreferredWidth;
    float fPreferredHeight;
    bool fResizeToFit;
    bool fEnabled;
    bool fRadioMode;
    bool fTriggersEnabled;
    bool fLabelFromMarked;
};

#endif  // _MENU_H
