// BMenuItem and BSeparatorItem: label, shortcut, trigger, mark and invocation.
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "FontMetrics.h"
#include "OwnedText.h"

namespace {

// The separator's content: a line with a little room above and below it.
constexpr float kSeparatorHeight = 4;

// The window of the menu tree that menu belongs to: the window of its topmost menu.
BWindow* MenuWindow(BMenu* menu) {
    while (menu != NULL && menu->Supermenu() != NULL) menu = menu->Supermenu();
    return menu != NULL ? menu->Window() : NULL;
}

}  // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, NULL, NULL),
      fLabel(DuplicateText(label)),
      fSubmenu(NULL),
      fMenu(NULL),
      fModifiers(0),
      fShortcut(0),
      fTrigger(0),
      fEnabled(true),
      fMarked(false) {
    // Going through SetShortcut adds the command key to the modifiers; its call to LabelChanged
    // has no effect yet, because fMenu is still NULL.
    SetShortcut(shortcut, modifiers);
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BInvoker(message, NULL, NULL),
      fLabel(NULL),
      fSubmenu(NULL),
      fMenu(NULL),
      fModifiers(0),
      fShortcut(0),
      fTrigger(0),
      fEnabled(true),
      fMarked(false) {
    // A menu that another item holds already stays with that item.
    if (submenu != NULL && submenu->Superitem() == NULL) {
        // From here the item owns the submenu, which its destructor deletes; a refused submenu
        // leaves an item with neither submenu nor label.
        fSubmenu = submenu;
        fSubmenu->SetSuperitem(this);
        fLabel = DuplicateText(submenu->Name());
    }
}

BMenuItem::~BMenuItem() {
    // The item leaves its menu while its label and submenu still exist, so the menu is not left
    // with a pointer to a deleted item.
    if (fMenu != NULL) fMenu->RemoveItem(this);
    if (fSubmenu != NULL) {
        // The link back is cut first, so the submenu does not point at a half-destroyed item while
        // it is deleted.
        fSubmenu->SetSuperitem(NULL);
        delete fSubmenu;
    }
    free(fLabel);
}

void BMenuItem::SetLabel(const char* label) {
    ReplaceText(&fLabel, label);
    LabelChanged();
}

void BMenuItem::LabelChanged() {
    if (fMenu != NULL) fMenu->LayoutItems();
}

void BMenuItem::SetEnabled(bool enabled) {
    fEnabled = enabled;
    if (fSubmenu != NULL) fSubmenu->SetEnabled(enabled);
    if (fMenu != NULL) fMenu->Invalidate();
}

bool BMenuItem::IsEnabled() const {
    // With a submenu, its state is the answer and fEnabled is not consulted; without one, a
    // disabled menu disables the item too.
    if (fSubmenu != NULL) return fSubmenu->IsEnabled();
    return fEnabled && (fMenu == NULL || fMenu->IsEnabled());
}

void BMenuItem::SetMarked(bool marked) {
    // Marking in radio mode first unmarks the others. The nested calls pass false, so they skip
    // this block and the recursion stops after one step.
    if (marked && fMenu != NULL && fMenu->IsRadioMode()) {
        for (int32 i = 0; BMenuItem* other = fMenu->ItemAt(i); i++)
            if (other != this && other->IsMarked()) other->SetMarked(false);
    }
    fMarked = marked;
    if (fMenu == NULL) return;
    if (marked) fMenu->ItemMarked(this);
    fMenu->Invalidate();
}

void BMenuItem::SetTrigger(char trigger) {
    fTrigger = trigger;
    if (fMenu != NULL) fMenu->Invalidate();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers) {
    fShortcut = shortcut;
    // A shortcut implies the command key; without a shortcut the modifiers are dropped and 0 is
    // stored.
    fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
    LabelChanged();
}

char BMenuItem::Shortcut(uint32* modifiers) const {
    if (modifiers != NULL) *modifiers = fModifiers;
    return fShortcut;
}

status_t BMenuItem::Invoke(BMessage* message) {
    if (!IsEnabled()) return B_NOT_ALLOWED;
    if (fMenu != NULL && fMenu->IsRadioMode()) SetMarked(true);
    if (message == NULL) message = Message();
    if (message == NULL) return B_BAD_VALUE;
    // The additions go to a copy, so neither the caller's message nor the item's own collects
    // another set of fields with each invocation.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    if (fMenu != NULL) copy.AddInt32("index", fMenu->IndexOf(this));
    // A valid target of the item comes first; otherwise the message goes to the window of the
    // topmost menu.
    if (Messenger().IsValid()) return BInvoker::Invoke(&copy);
    BWindow* window = MenuWindow(fMenu);
    if (window == NULL) return B_BAD_PORT_ID;
    return BMessenger(window).SendMessage(&copy);
}

void BMenuItem::GetContentSize(float* width, float* height) {
    BFont font;
    if (fMenu != NULL) fMenu->GetFont(&font);
    if (width != NULL) *width = font.StringWidth(fLabel != NULL ? fLabel : "");
    if (height != NULL) *height = LineHeight(font);
}

// The call names the base version because this class's own SetEnabled ignores its argument, which
// leaves the separator disabled when it is called later.
BSeparatorItem::BSeparatorItem() : BMenuItem("", NULL) { BMenuItem::SetEnabled(false); }

BSeparatorItem::~BSeparatorItem() {}

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::GetContentSize(float* width, float* height) {
    if (width != NULL) *width = 0;
    if (height != NULL) *height = kSeparatorHeight;
}
