// BListView: the items, the selection, and the two messages the list sends.
#include <ListView.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>

#include "ControlKeys.h"

// Keeps an ordered list of item pointers, with the selected state stored in the items themselves.
// Operations that may alter the selection run inside ChangeSelection(), which compares the
// selected items before and after and, if they differ, redraws, calls SelectionChanged() and sends
// the selection message. Invoke() sends a copy of a message with the selected indexes added. Items
// are not deleted here, neither on removal nor with the list, while the selection message is
// owned.
BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fSelectionMessage(NULL), fListType(type) {}

BListView::~BListView() { delete fSelectionMessage; }

void BListView::AttachedToWindow() {
    // A target chosen before the list was attached is kept; the window is only the default.
    if (!Messenger().IsValid()) SetTarget(Window());
    BView::AttachedToWindow();
}

bool BListView::AddItem(BListItem* item) { return AddItem(item, CountItems()); }

bool BListView::AddItem(BListItem* item, int32 index) {
    // Refuses an item already in the list, since IndexOf() and removal by pointer expect one entry
    // for each. An index equal to the count appends.
    if (item == NULL || HasItem(item) || index < 0 || index > CountItems()) return false;
    BFont font;
    GetFont(&font);
    // The item is measured before it goes in, because ItemFrame() and the hit test add up the
    // stored heights.
    item->Update(this, &font);
    fItems.insert(fItems.begin() + index, item);
    Invalidate();
    return true;
}

bool BListView::RemoveItem(BListItem* item) {
    int32 index = IndexOf(item);
    // The qualified call runs this class's removal even if a subclass has its own version.
    return index >= 0 && BListView::RemoveItem(index) != NULL;
}

// Hands the item back to the caller, or null for a bad index.
BListItem* BListView::RemoveItem(int32 index) {
    BListItem* item = ItemAt(index);
    if (item == NULL) return NULL;
    ChangeSelection([&] {
        // The item is deselected as it leaves, so it doesn't carry a selected state with it.
        // Removing a selected item is reported; removing an unselected one is not, even though the
        // indexes after it shift.
        item->Deselect();
        fItems.erase(fItems.begin() + index);
    });
    Invalidate();
    return item;
}

bool BListView::RemoveItems(int32 index, int32 count) {
    // Comparing with the count minus the length avoids the overflow that index + count could
    // cause. A count of zero is accepted and removes nothing.
    if (index < 0 || count < 0 || index > CountItems() - count) return false;
    ChangeSelection([&] {
        auto first = fItems.begin() + index;
        for (auto it = first; it != first + count; ++it) (*it)->Deselect();
        fItems.erase(first, first + count);
    });
    Invalidate();
    return true;
}

void BListView::MakeEmpty() {
    ChangeSelection([&] {
        for (BListItem* item : fItems) item->Deselect();
        fItems.clear();
    });
    Invalidate();
}

BListItem* BListView::ItemAt(int32 index) const {
    return index >= 0 && index < CountItems() ? fItems[static_cast<size_t>(index)] : NULL;
}

int32 BListView::IndexOf(const BListItem* item) const {
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found != fItems.end() ? static_cast<int32>(found - fItems.begin()) : -1;
}

// The comparison function receives pointers to item pointers, as with qsort on an array of them.
// Equal items keep their order, and selection follows the items because it is stored in them.
void BListView::SortItems(int (*cmp)(const void*, const void*)) {
    if (cmp == NULL) return;
    std::stable_sort(fItems.begin(), fItems.end(),
                     [cmp](BListItem* a, BListItem* b) { return cmp(&a, &b) < 0; });
    Invalidate();
}

void BListView::SetInvocationMessage(BMessage* message) { SetMessage(message); }

void BListView::SetSelectionMessage(BMessage* message) {
    // Setting the message already held must not delete it.
    if (message == fSelectionMessage) return;
    delete fSelectionMessage;
    fSelectionMessage = message;
}

uint32 BListView::SelectionCommand() const {
    return fSelectionMessage != NULL ? fSelectionMessage->what : 0;
}

void BListView::SetListType(list_view_type type) {
    fListType = type;
    // A list that has become single-selection keeps only its first selected item.
    if (type != B_MULTIPLE_SELECTION_LIST) {
        int32 first = CurrentSelection();
        if (first >= 0) DeselectExcept(first, first);
    }
}

template <typename Change>
void BListView::ChangeSelection(const Change& change) {
    // The snapshots hold pointers in list order, not indexes. A change that swaps two selected
    // items therefore counts as a difference, while one that only moves a selected item to another
    // index does not.
    std::vector<BListItem*> before;
    for (BListItem* item : fItems)
        if (item->IsSelected()) before.push_back(item);
    change();
    std::vector<BListItem*> after;
    for (BListItem* item : fItems)
        if (item->IsSelected()) after.push_back(item);
    if (before != after) SelectionReport();
}

void BListView::SelectionReport() {
    Invalidate();
    SelectionChanged();
    if (fSelectionMessage != NULL) Invoke(fSelectionMessage);
}

void BListView::SelectionChanged() {}

// Selecting a missing or disabled item does nothing and leaves the present selection alone.
// Extending works only in a multiple-selection list.
void BListView::Select(int32 index, bool extend) {
    BListItem* chosen = ItemAt(index);
    if (chosen == NULL || !chosen->IsEnabled()) return;
    bool keepOthers = extend && fListType == B_MULTIPLE_SELECTION_LIST;
    ChangeSelection([&] {
        // Clearing and selecting happen in one change, so moving the selection sends one report,
        // and choosing the only selected item again sends none.
        if (!keepOthers)
            for (BListItem* item : fItems) item->Deselect();
        chosen->Select();
    });
}

void BListView::Select(int32 from, int32 to, bool extend) {
    // A single-selection list takes just the first index of the range.
    if (fListType != B_MULTIPLE_SELECTION_LIST) {
        Select(from, false);
        return;
    }
    // The range is cut to the list: in five items, 3 to 99 becomes 3 to 4. A range that ends up
    // empty leaves the selection as it is, even without extend.
    from = std::max(from, static_cast<int32>(0));
    to = std::min(to, CountItems() - 1);
    if (from > to) return;
    ChangeSelection([&] {
        for (int32 i = 0; i < CountItems(); i++) {
            BListItem* item = fItems[static_cast<size_t>(i)];
            if (i >= from && i <= to) {
                if (item->IsEnabled()) item->Select();
            } else if (!extend) {
                item->Deselect();
            }
        }
    });
}

bool BListView::IsItemSelected(int32 index) const {
    BListItem* item = ItemAt(index);
    return item != NULL && item->IsSelected();
}

// Returns the index of the selected item numbered n, counting from 0. With items 2, 5 and 7
// selected, n = 1 gives 5; n drops only at selected items because the test before it
// short-circuits.
int32 BListView::CurrentSelection(int32 n) const {
    if (n < 0) return -1;
    for (int32 i = 0; i < CountItems(); i++)
        if (fItems[static_cast<size_t>(i)]->IsSelected() && n-- == 0) return i;
    return -1;
}

void BListView::Deselect(int32 index) {
    BListItem* item = ItemAt(index);
    if (item == NULL) return;
    ChangeSelection([&] { item->Deselect(); });
}

void BListView::DeselectAll() {
    ChangeSelection([&] {
        for (BListItem* item : fItems) item->Deselect();
    });
}

void BListView::DeselectExcept(int32 from, int32 to) {
    ChangeSelection([&] {
        for (int32 i = 0; i < CountItems(); i++)
            if (i < from || i > to) fItems[static_cast<size_t>(i)]->Deselect();
    });
}

status_t BListView::Invoke(BMessage* message) {
    // A null message stands for the invocation message; if that is missing too, nothing is sent.
    if (message == NULL) message = Message();
    if (message == NULL) return B_BAD_VALUE;
    // The fields go into a copy, so the stored message doesn't collect old indexes from one call
    // to the next. With nothing selected the message still goes out, without an "index".
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    for (int32 i = 0; i < CountItems(); i++)
        if (fItems[static_cast<size_t>(i)]->IsSelected()) copy.AddInt32("index", i);
    return BInvoker::Invoke(&copy);
}

// Positions are summed from the heights on each call. With heights of 16, item 1 spans 16 to 31,
// the bottom being inclusive.
BRect BListView::ItemFrame(int32 index) const {
    if (ItemAt(index) == NULL) return BRect();
    float top = 0;
    for (int32 i = 0; i < index; i++) top += fItems[static_cast<size_t>(i)]->Height();
    return BRect(0, top, Bounds().Width(), top + ItemAt(index)->Height() - 1);
}

int32 BListView::IndexOf(BPoint point) const {
    float top = 0;
    for (int32 i = 0; i < CountItems(); i++) {
        float bottom = top + fItems[static_cast<size_t>(i)]->Height();
        // The bottom is exclusive here, so a point at 31.5 still hits the item framed 16 to 31.
        // The x coordinate is not considered.
        if (point.y >= top && point.y < bottom) return i;
        top = bottom;
    }
    return -1;
}

void BListView::KeyDown(const char* bytes, int32 numBytes) {
    int32 current = CurrentSelection();
    switch (SingleKey(bytes, numBytes)) {
        case B_UP_ARROW:
            // With no selection, up starts at the last item and down at the first. Stepping past
            // either end gives an index that Select() ignores, so the selection stays put.
            Select(current < 0 ? CountItems() - 1 : current - 1);
            return;
        case B_DOWN_ARROW:
            Select(current < 0 ? 0 : current + 1);
            return;
        case B_ENTER:
            Invoke();
            return;
        default:
            BView::KeyDown(bytes, numBytes);
    }
}

void BListView::GetPreferredSize(float* width, float* height) {
    float widest = 0, total = 0;
    for (BListItem* item : fItems) {
        widest = std::max(widest, item->Width());
        total += item->Height();
    }
    if (width != NULL) *width = widest;
    if (height != NULL) *height = total;
}

void BListView::SetShownItems(const std::vector<BListItem*>& items) {
    BFont font;
    GetFont(&font);
    // Only items new to the list are measured; those already shown keep their sizes.
    for (BListItem* item : items)
        if (!HasItem(item)) item->Update(this, &font);
    ChangeSelection([&] {
        // Items about to leave are deselected while fItems still holds them, since they can't be
        // reached through the list afterwards.
        for (BListItem* item : fItems)
            if (std::find(items.begin(), items.end(), item) == items.end()) item->Deselect();
        fItems = items;
    });
    Invalidate();
}
