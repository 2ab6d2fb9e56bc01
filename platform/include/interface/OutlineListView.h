// BOutlineListView: a list view whose items form an outline. An item's superitem is the
// nearest item before it of a lower outline level; the view shows an item only while every
// superitem above it is expanded. The full list holds every item, shown or not; the plain
// list calls (ItemAt, CountItems, Select...) see the shown items only. As for the list view,
// the items are the caller's and are never deleted.
#ifndef _OUTLINE_LIST_VIEW_H
#define _OUTLINE_LIST_VIEW_H

#include <ListView.h>

#include <vector>

class BOutlineListView : public BListView {
public:
    BOutlineListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
                     uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                     uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    virtual ~BOutlineListView();

    // At the end of the full list, or at a full-list index, with the item's own level.
    virtual bool AddItem(BListItem* item);
    virtual bool AddItem(BListItem* item, int32 fullListIndex);
    // As the last item under superitem, one level below it.
    virtual bool AddUnder(BListItem* item, BListItem* superitem);
    // Each removes the item together with the items under it.
    virtual bool RemoveItem(BListItem* item);
    virtual BListItem* RemoveItem(int32 fullListIndex);
    virtual bool RemoveItems(int32 fullListIndex, int32 count);
    virtual void MakeEmpty();

    BListItem* FullListItemAt(int32 fullListIndex) const;
    int32 FullListIndexOf(const BListItem* item) const;
    int32 FullListCountItems() const { return static_cast<int32>(fFullList.size()); }
    bool FullListHasItem(const BListItem* item) const { return FullListIndexOf(item) >= 0; }
    bool FullListIsEmpty() const { return fFullList.empty(); }
    // The full-list index of the n-th selected item, -1 when there are fewer.
    int32 FullListCurrentSelection(int32 n = 0) const;

    // NULL for an item at the top of the outline or not in the list.
    BListItem* Superitem(const BListItem* item) const;
    void Expand(BListItem* item);
    void Collapse(BListItem* item);
    bool IsExpanded(int32 fullListIndex) const;
    // The items under an item (every level below it, or only the next level), shown or not.
    int32 CountItemsUnder(BListItem* under, bool oneLevelOnly) const;
    BListItem* ItemUnderAt(BListItem* under, bool oneLevelOnly, int32 index) const;

private:
    // The full-list index one past the last item under the item at index.
    size_t SubtreeEnd(size_t index) const;
    std::vector<BListItem*> ItemsUnder(const BListItem* under, bool oneLevelOnly) const;
    void ShowExpandedItems();

    std::vector<BListItem*> fFullList;
};

#endif  // _OUTLINE_LIST_VIEW_H
