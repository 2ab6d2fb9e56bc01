// BOutlineListView: the full list, the superitem relation by outline level, and the shown
// part of the list.
#include <OutlineListView.h>

#include <algorithm>

// Keeps a tree as one flat list, fFullList, in which the items under an item follow it at higher
// outline levels. SubtreeEnd reads the extent of a subtree from those levels, and adding under an
// item, removing, listing and collapsing rely on it. Changes to the full list or to an expanded
// flag made here then update what the base list shows, so an index into the full list and one into
// the shown list can differ once something is collapsed. The list holds plain pointers, and
// removing an item does not delete it.
BOutlineListView::BOutlineListView(BRect frame, const char* name, list_view_type type,
                                   uint32 resizingMode, uint32 flags)
    : BListView(frame, name, type, resizingMode, flags) {}

BOutlineListView::~BOutlineListView() {}

bool BOutlineListView::AddItem(BListItem* item) { return AddItem(item, FullListCountItems()); }

bool BOutlineListView::AddItem(BListItem* item, int32 fullListIndex) {
    if (item == NULL || FullListHasItem(item) || fullListIndex < 0 ||
        fullListIndex > FullListCountItems())
        return false;
    fFullList.insert(fFullList.begin() + fullListIndex, item);
    ShowExpandedItems();
    return true;
}

bool BOutlineListView::AddUnder(BListItem* item, BListItem* superitem) {
    int32 super = FullListIndexOf(superitem);
    // Tested before the level is set, so a refused item keeps its old level. A NULL superitem is
    // not found either, since AddItem lets no NULL into the list.
    if (item == NULL || super < 0 || FullListHasItem(item)) return false;
    // The level must be right before AddItem, which rebuilds the shown items from the levels at
    // once.
    item->SetOutlineLevel(superitem->OutlineLevel() + 1);
    return AddItem(item, static_cast<int32>(SubtreeEnd(static_cast<size_t>(super))));
}

bool BOutlineListView::RemoveItem(BListItem* item) {
    return BOutlineListView::RemoveItem(FullListIndexOf(item)) != NULL;
}

// Takes the whole subtree out but returns only its top item; the pointers to the others are simply
// dropped.
BListItem* BOutlineListView::RemoveItem(int32 fullListIndex) {
    BListItem* item = FullListItemAt(fullListIndex);
    if (item == NULL) return NULL;
    size_t first = static_cast<size_t>(fullListIndex);
    fFullList.erase(fFullList.begin() + first, fFullList.begin() + SubtreeEnd(first));
    ShowExpandedItems();
    return item;
}

bool BOutlineListView::RemoveItems(int32 fullListIndex, int32 count) {
    // Subtracting count, instead of adding it to the index, keeps huge values from overflowing.
    if (fullListIndex < 0 || count < 0 || fullListIndex > FullListCountItems() - count)
        return false;
    // The last of the items given may have items under it: they go with it.
    size_t first = static_cast<size_t>(fullListIndex);
    // A count of 0 is accepted and erases nothing.
    size_t end = count > 0 ? SubtreeEnd(first + static_cast<size_t>(count) - 1) : first;
    fFullList.erase(fFullList.begin() + first, fFullList.begin() + end);
    ShowExpandedItems();
    return true;
}

void BOutlineListView::MakeEmpty() {
    fFullList.clear();
    BListView::MakeEmpty();
}

BListItem* BOutlineListView::FullListItemAt(int32 fullListIndex) const {
    return fullListIndex >= 0 && fullListIndex < FullListCountItems()
               ? fFullList[static_cast<size_t>(fullListIndex)]
               : NULL;
}

int32 BOutlineListView::FullListIndexOf(const BListItem* item) const {
    auto found = std::find(fFullList.begin(), fFullList.end(), item);
    return found != fFullList.end() ? static_cast<int32>(found - fFullList.begin()) : -1;
}

// Counts n down over the selected items of the full list, shown or not: with 2 and 5 selected, n =
// 1 gives 5 and n = 2 gives -1.
int32 BOutlineListView::FullListCurrentSelection(int32 n) const {
    if (n < 0) return -1;
    for (int32 i = 0; i < FullListCountItems(); i++)
        if (fFullList[static_cast<size_t>(i)]->IsSelected() && n-- == 0) return i;
    return -1;
}

// index must be valid. With levels 0 1 2 1 0, index 1 gives 3: the item at level 2 belongs to it,
// and the next one at level 1 ends it.
size_t BOutlineListView::SubtreeEnd(size_t index) const {
    uint32 level = fFullList[index]->OutlineLevel();
    size_t end = index + 1;
    while (end < fFullList.size() && fFullList[end]->OutlineLevel() > level) end++;
    return end;
}

BListItem* BOutlineListView::Superitem(const BListItem* item) const {
    int32 index = FullListIndexOf(item);
    if (index < 0) return NULL;
    uint32 level = item->OutlineLevel();
    // The nearest earlier item with a lower level is the parent, even if levels are skipped: for
    // the last of 0 2 1, the 2 is passed over and the 0 is returned.
    for (int32 i = index - 1; i >= 0; i--) {
        BListItem* candidate = fFullList[static_cast<size_t>(i)];
        if (candidate->OutlineLevel() < level) return candidate;
    }
    return NULL;
}

void BOutlineListView::Expand(BListItem* item) {
    if (!FullListHasItem(item) || item->IsExpanded()) return;
    item->SetExpanded(true);
    ShowExpandedItems();
}

void BOutlineListView::Collapse(BListItem* item) {
    if (!FullListHasItem(item) || !item->IsExpanded()) return;
    item->SetExpanded(false);
    ShowExpandedItems();
}

bool BOutlineListView::IsExpanded(int32 fullListIndex) const {
    BListItem* item = FullListItemAt(fullListIndex);
    return item != NULL && item->IsExpanded();
}

std::vector<BListItem*> BOutlineListView::ItemsUnder(const BListItem* under,
                                                     bool oneLevelOnly) const {
    std::vector<BListItem*> items;
    int32 index = FullListIndexOf(under);
    if (index < 0) return items;
    size_t first = static_cast<size_t>(index);
    // An item that skips a level, two deeper than its parent, is listed only when oneLevelOnly is
    // false.
    uint32 childLevel = under->OutlineLevel() + 1;
    const size_t end = SubtreeEnd(first);
    for (size_t i = first + 1; i < end; i++)
        if (!oneLevelOnly || fFullList[i]->OutlineLevel() == childLevel)
            items.push_back(fFullList[i]);
    return items;
}

int32 BOutlineListView::CountItemsUnder(BListItem* under, bool oneLevelOnly) const {
    return static_cast<int32>(ItemsUnder(under, oneLevelOnly).size());
}

BListItem* BOutlineListView::ItemUnderAt(BListItem* under, bool oneLevelOnly, int32 index) const {
    std::vector<BListItem*> items = ItemsUnder(under, oneLevelOnly);
    return index >= 0 && index < static_cast<int32>(items.size())
               ? items[static_cast<size_t>(index)]
               : NULL;
}

// Expanded items inside a collapsed one are skipped too, but keep their flag, so they reappear as
// they were when the outer item is expanded.
void BOutlineListView::ShowExpandedItems() {
    std::vector<BListItem*> shown;
    for (size_t i = 0; i < fFullList.size();) {
        shown.push_back(fFullList[i]);
        // A collapsed item hides everything under it.
        i = fFullList[i]->IsExpanded() ? i + 1 : SubtreeEnd(i);
    }
    SetShownItems(shown);
}
