// BMenu: the items, their layout in a column, a row or a matrix, and the states a menu
// passes to its items (enabled, radio mode, the label from the marked item).
#include <Menu.h>
#include <MenuItem.h>
#include <string.h>

#include <algorithm>

#include "FontMetrics.h"

namespace {

// Room in a column: the mark left of the labels, the margin right of them, and the
// shortcut (or submenu arrow) column when an item has one.
constexpr float kMarkRoom = 14;
constexpr float kRightMargin = 10;
constexpr float kShortcutRoom = 24;
// Room above and below an item's content, and beside it in a row.
constexpr float kItemPadding = 2;
constexpr float kRowPadding = 8;

// Whether a view's resizing mode ties its left edge to the left and its right edge to the
// right of its parent (the right edge's rule in the lowest nibble, the left's above it).
bool FollowsLeftAndRight(uint32 resizingMode) {
    // A mode of 0x0204 has 2 in the left nibble and 4 in the right and passes; 0x0202 fails
    // because its right edge follows the left.
    constexpr uint32 kLeftRule = 2, kRightRule = 4;
    return ((resizingMode >> 8) & 0xF) == kLeftRule && (resizingMode & 0xF) == kRightRule;
}

}  // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW) {
    InitMenu(layout, true);
}

// A matrix menu keeps the size given here, because its items come with frames of their own.
BMenu::BMenu(const char* name, float width, float height)
    : BView(BRect(0, 0, width, height), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW) {
    InitMenu(B_ITEMS_IN_MATRIX, false);
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
             bool resizeToFit)
    : BView(frame, name, resizingMode, flags) {
    InitMenu(layout, resizeToFit);
}

// The layout comes last because it reads the mode, the width limit and the resize flag set above
// it.
void BMenu::InitMenu(menu_layout layout, bool resizeToFit) {
    fSuperitem = NULL;
    fLayout = layout;
    fMaxContentWidth = 0;
    fPreferredWidth = 0;
    fPreferredHeight = 0;
    fResizeToFit = resizeToFit;
    fEnabled = true;
    fRadioMode = false;
    fTriggersEnabled = true;
    fLabelFromMarked = false;
    LayoutItems();
}

BMenu::~BMenu() {
    // The items go first, so that none of them calls back into a menu half taken down.
    std::vector<BMenuItem*> items;
    // Swapping leaves the menu with an empty list, so a call back during the deletions finds no
    // items rather than freed ones.
    items.swap(fItems);
    for (BMenuItem* item : items) {
        item->SetMenu(NULL);
        delete item;
    }
    // A menu deleted while an item still holds it leaves that item.
    if (fSuperitem != NULL) fSuperitem->fSubmenu = NULL;
}

bool BMenu::AddItem(BMenuItem* item) { return InsertItem(item, CountItems(), NULL); }

bool BMenu::AddItem(BMenuItem* item, int32 index) { return InsertItem(item, index, NULL); }

bool BMenu::AddItem(BMenuItem* item, BRect frame) { return InsertItem(item, CountItems(), &frame); }

bool BMenu::AddItem(BMenu* submenu) { return InsertSubmenu(submenu, CountItems(), NULL); }

bool BMenu::AddItem(BMenu* submenu, int32 index) { return InsertSubmenu(submenu, index, NULL); }

bool BMenu::AddItem(BMenu* submenu, BRect frame) {
    return InsertSubmenu(submenu, CountItems(), &frame);
}

// Wraps the submenu in a new item. A submenu that already hangs from an item is refused, as it can
// have only one superitem.
bool BMenu::InsertSubmenu(BMenu* submenu, int32 index, const BRect* frame) {
    if (submenu == NULL || submenu->Superitem() != NULL) return false;
    BMenuItem* item = new BMenuItem(submenu);
    if (InsertItem(item, index, frame)) return true;
    // The caller keeps the submenu: give it back before the item goes.
    submenu->SetSuperitem(NULL);
    // Both links are cut before the item is deleted, so its destructor has no submenu to act on.
    item->fSubmenu = NULL;
    delete item;
    return false;
}

// Fails in a matrix menu, where InsertItem() demands a frame, and the unused separator is then
// deleted here.
bool BMenu::AddSeparatorItem() {
    BMenuItem* separator = new BSeparatorItem();
    if (InsertItem(separator, CountItems(), NULL)) return true;
    delete separator;
    return false;
}

// All checks come before the first change, so on failure the menu is untouched and the caller
// still owns the item.
bool BMenu::InsertItem(BMenuItem* item, int32 index, const BRect* frame) {
    if (item == NULL || item->Menu() != NULL || index < 0 || index > CountItems()) return false;
    // A frame must be given for a matrix and must not be given for a row or column, whose frames
    // are computed.
    if ((frame != NULL) != (fLayout == B_ITEMS_IN_MATRIX)) return false;
    // A menu inside itself would send FindItem() and IsEnabled() round without end.
    if (item->Submenu() == this) return false;
    fItems.insert(fItems.begin() + index, item);
    item->SetMenu(this);
    // The frame must be set before the layout, which measures a matrix from its items' frames.
    if (frame != NULL) item->SetFrame(*frame);
    LayoutItems();
    // An item may arrive already marked, and the superitem's label then has to follow it.
    if (item->IsMarked()) ItemMarked(item);
    return true;
}

bool BMenu::RemoveItem(BMenuItem* item) {
    int32 index = IndexOf(item);
    return index >= 0 && RemoveItem(index) != NULL;
}

// Ownership passes to the caller. The old menu link and frame are cleared, so the item can be
// inserted elsewhere.
BMenuItem* BMenu::RemoveItem(int32 index) {
    BMenuItem* item = ItemAt(index);
    if (item == NULL) return NULL;
    fItems.erase(fItems.begin() + index);
    item->SetMenu(NULL);
    item->SetFrame(BRect());
    LayoutItems();
    return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems) {
    if (index < 0 || count < 0 || index > CountItems() - count) return false;
    for (int32 i = 0; i < count; i++) {
        // Each removal shifts the rest down, so the same index is removed every time.
        BMenuItem* item = RemoveItem(index);
        // Without deleteItems the pointers are not returned, so the caller must already hold them.
        if (deleteItems) delete item;
    }
    return true;
}

// Removes and deletes the item that wraps the submenu, but leaves the submenu itself to the
// caller.
bool BMenu::RemoveItem(BMenu* submenu) {
    int32 index = IndexOf(submenu);
    if (index < 0) return false;
    BMenuItem* item = RemoveItem(index);
    submenu->SetSuperitem(NULL);
    item->fSubmenu = NULL;
    delete item;
    return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const {
    return index >= 0 && index < CountItems() ? fItems[static_cast<size_t>(index)] : NULL;
}

BMenu* BMenu::SubmenuAt(int32 index) const {
    BMenuItem* item = ItemAt(index);
    return item != NULL ? item->Submenu() : NULL;
}

int32 BMenu::IndexOf(const BMenuItem* item) const {
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found != fItems.end() ? static_cast<int32>(found - fItems.begin()) : -1;
}

int32 BMenu::IndexOf(const BMenu* submenu) const {
    for (int32 i = 0; i < CountItems(); i++)
        if (submenu != NULL && fItems[static_cast<size_t>(i)]->Submenu() == submenu) return i;
    return -1;
}

// Searches this level completely before going into submenus, so a direct item wins over a nested
// one that stands earlier.
BMenuItem* BMenu::FindItem(uint32 command) const {
    // Items without a message are passed over, whatever command they report.
    for (BMenuItem* item : fItems)
        if (item->Message() != NULL && item->Command() == command) return item;
    for (BMenuItem* item : fItems)
        if (item->Submenu() != NULL)
            if (BMenuItem* found = item->Submenu()->FindItem(command)) return found;
    return NULL;
}

BMenuItem* BMenu::FindItem(const char* label) const {
    if (label == NULL) return NULL;
    for (BMenuItem* item : fItems)
        if (item->Label() != NULL && strcmp(item->Label(), label) == 0) return item;
    for (BMenuItem* item : fItems)
        if (item->Submenu() != NULL)
            if (BMenuItem* found = item->Submenu()->FindItem(label)) return found;
    return NULL;
}

BMenuItem* BMenu::FindMarked() const {
    for (BMenuItem* item : fItems)
        if (item->IsMarked()) return item;
    return NULL;
}

status_t BMenu::SetTargetForItems(BHandler* target) {
    status_t result = B_OK;
    for (BMenuItem* item : fItems) {
        // Later items are still given the target after a failure; the first error is the one
        // returned.
        status_t status = item->SetTarget(target);
        if (result == B_OK) result = status;
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger) {
    status_t result = B_OK;
    for (BMenuItem* item : fItems) {
        status_t status = item->SetTarget(messenger);
        if (result == B_OK) result = status;
    }
    return result;
}

void BMenu::SetEnabled(bool enabled) {
    fEnabled = enabled;
    Invalidate();
}

// A menu counts as enabled only if every menu above it is too. fEnabled holds just its own
// setting, so enabling the parent again restores the submenu's own state.
bool BMenu::IsEnabled() const {
    if (!fEnabled) return false;
    BMenu* supermenu = Supermenu();
    return supermenu == NULL || supermenu->IsEnabled();
}

void BMenu::SetRadioMode(bool on) {
    fRadioMode = on;
    // Radio mode leaves at most one item marked: the first.
    if (on)
        if (BMenuItem* marked = FindMarked()) marked->SetMarked(true);
}

void BMenu::SetTriggersEnabled(bool enabled) {
    fTriggersEnabled = enabled;
    Invalidate();
}

void BMenu::SetMaxContentWidth(float width) {
    // Zero means no limit, and negative widths are turned into it.
    fMaxContentWidth = std::max(width, 0.0f);
    LayoutItems();
}

// Takes effect at once if an item is already marked. Turning it off leaves the superitem's present
// label in place.
void BMenu::SetLabelFromMarked(bool on) {
    fLabelFromMarked = on;
    if (on)
        if (BMenuItem* marked = FindMarked()) ItemMarked(marked);
}

BMenu* BMenu::Supermenu() const { return fSuperitem != NULL ? fSuperitem->Menu() : NULL; }

void BMenu::ItemMarked(BMenuItem* item) {
    if (fLabelFromMarked && fSuperitem != NULL) fSuperitem->SetLabel(item->Label());
}

void BMenu::SetFont(const BFont* font, uint32 mask) {
    BView::SetFont(font, mask);
    // Item sizes depend on the font, so the frames are worked out again.
    LayoutItems();
}

void BMenu::GetPreferredSize(float* width, float* height) {
    // These are the results of the last layout. They are right and bottom edges, one less than the
    // number of pixels covered.
    if (width != NULL) *width = fPreferredWidth;
    if (height != NULL) *height = fPreferredHeight;
}

// Sets the item frames for a row or column, only measures them for a matrix, and then stores the
// preferred size. Changes to items, font or content width must end here, or the frames go stale.
void BMenu::LayoutItems() {
    float right = 0, bottom = 0;
    if (fLayout == B_ITEMS_IN_MATRIX) {
        for (BMenuItem* item : fItems) {
            right = std::max(right, item->Frame().right);
            bottom = std::max(bottom, item->Frame().bottom);
        }
    } else if (fLayout == B_ITEMS_IN_ROW) {
        // A line height of 13 gives 13 + 2 * 2 = 17, so the frames run from 0 to 16.
        float height = LineHeight(this) + 2 * kItemPadding;
        float left = 0;
        for (BMenuItem* item : fItems) {
            float content = 0;
            item->GetContentSize(&content, NULL);
            if (fMaxContentWidth > 0) content = std::min(content, fMaxContentWidth);
            // Content 30 wide gives 30 + 2 * 8 = 46: the item covers 0 to 45 and the next starts
            // at 46.
            float width = content + 2 * kRowPadding;
            item->SetFrame(BRect(left, 0, left + width - 1, height - 1));
            left += width;
        }
        right = left - 1;
        bottom = height - 1;
    } else {
        // Every item of a column is as wide as the widest content.
        float widest = 0;
        bool hasShortcutColumn = false;
        for (BMenuItem* item : fItems) {
            float content = 0;
            item->GetContentSize(&content, NULL);
            widest = std::max(widest, content);
            hasShortcutColumn =
                hasShortcutColumn || item->Shortcut() != 0 || item->Submenu() != NULL;
        }
        if (fMaxContentWidth > 0) widest = std::min(widest, fMaxContentWidth);
        // The shortcut room is added for the whole column if one item needs it. With a widest
        // content of 50 and a submenu this is 14 + 50 + 10 + 24 = 98, so frames end at 97.
        float width = kMarkRoom + widest + kRightMargin + (hasShortcutColumn ? kShortcutRoom : 0);
        float top = 0;
        for (BMenuItem* item : fItems) {
            float content = 0;
            // The same variable now receives the height, so each row of a column can be as tall as
            // its own content.
            item->GetContentSize(NULL, &content);
            float height = content + 2 * kItemPadding;
            item->SetFrame(BRect(0, top, width - 1, top + height - 1));
            top += height;
        }
        right = width - 1;
        bottom = top - 1;
    }
    // An empty row has a right edge of -1 and an empty column a bottom of -1; both become 0.
    fPreferredWidth = std::max(right, 0.0f);
    fPreferredHeight = std::max(bottom, 0.0f);
    if (fResizeToFit) {
        // A menu tied to both sides of its parent keeps its current width, and only its height is
        // fitted.
        float width = FollowsLeftAndRight(ResizingMode()) ? Bounds().Width() : fPreferredWidth;
        ResizeTo(width, fPreferredHeight);
    }
    Invalidate();
}
