// BListView: a view that shows a column of items, of which the user selects one (single
// selection) or several (multiple selection). A change of the selection sends the selection
// message; invoking the list (Enter, or Invoke) sends the invocation message. The list
// keeps pointers to its items and never deletes them.
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <InterfaceEnums.h>
#include <Invoker.h>
#include <List.h>
#include <ListItem.h>
#include <View.h>

#include <vector>

class BMessage;

class BListView : public BView, public BInvoker {
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    virtual ~BListView();

    // A list without a target of its own sends to its window.
    virtual void AttachedToWindow();

    // An item joins at most one place: NULL, an item already in the list and an index past
    // the end are refused. A new item gets Update() with the view and its font.
    virtual bool AddItem(BListItem* item);
    virtual bool AddItem(BListItem* item, int32 index);
    virtual bool RemoveItem(BListItem* item);
    virtual BListItem* RemoveItem(int32 index);
    virtual bool RemoveItems(int32 index, int32 count);
    // Removes every item (without deleting it).
    virtual void MakeEmpty();

    BListItem* ItemAt(int32 index) const;
    BListItem* FirstItem() const { return ItemAt(0); }
    BListItem* LastItem() const { return ItemAt(CountItems() - 1); }
    int32 IndexOf(const BListItem* item) const;
    bool HasItem(const BListItem* item) const { return IndexOf(item) >= 0; }
    int32 CountItems() const { return static_cast<int32>(fItems.size()); }
    bool IsEmpty() const { return fItems.empty(); }
    // Sorts with cmp, which is given pointers to two BListItem pointers, as qsort does.
    void SortItems(int (*cmp)(const void*, const void*));

    // The list owns both messages. The invocation message is the invoker's message.
    virtual void SetInvocationMessage(BMessage* message);
    BMessage* InvocationMessage() const { return Message(); }
    uint32 InvocationCommand() const { return Command(); }
    virtual void SetSelectionMessage(BMessage* message);
    BMessage* SelectionMessage() const { return fSelectionMessage; }
    uint32 SelectionCommand() const;

    // Any value is kept; only B_MULTIPLE_SELECTION_LIST lets several items be selected.
    virtual void SetListType(list_view_type type);
    list_view_type ListType() const { return fListType; }

    // Selecting without extend (or in a single-selection list) deselects every other item.
    // Disabled items and indexes outside the list are not selected.
    void Select(int32 index, bool extend = false);
    void Select(int32 from, int32 to, bool extend = false);
    bool IsItemSelected(int32 index) const;
    // The index of the n-th selected item (n = 0 the first), -1 when there are fewer.
    int32 CurrentSelection(int32 n = 0) const;
    void Deselect(int32 index);
    void DeselectAll();
    // Deselects every item outside from..to.
    void DeselectExcept(int32 from, int32 to);
    // Called after every change of the selection, before the selection message goes out.
    virtual void SelectionChanged();

    // Sends a copy of message (or of the invocation message) with "when", "source" and an
    // "index" for each selected item.
    virtual status_t Invoke(BMessage* message = NULL);

    // Items are stacked from the top of the bounds, each as high as its Height().
    BRect ItemFrame(int32 index) const;
    // The index of the item at point, -1 when there is none.
    int32 IndexOf(BPoint point) const;

    // Up and down move a single selection, Enter invokes.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void GetPreferredSize(float* width, float* height);

protected:
    // Replaces the items shown, for lists that show a part of their items: the items that
    // are no longer shown lose their selection, new ones get Update().
    void SetShownItems(const std::vector<BListItem*>& items);

private:
    // Runs a change of the selection; reports it when anything changed.
    template <typename Change>
    void ChangeSelection(const Change& change);
    void SelectionReport();

    std::vector<BListItem*> fItems;
    BMessage* fSelectionMessage;
    list_view_type fListType;
};

#endif  // _LIST_VIEW_H
