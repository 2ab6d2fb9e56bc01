// BListItem: one entry of a list view, with its height and width, its selected and enabled
// states, and its place in an outline (level and expanded state). Items draw themselves;
// BStringItem, an item that shows one line of text, is declared in StringItem.h.
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <Rect.h>
#include <SupportDefs.h>

class BFont;
class BView;

class BListItem {
public:
    // Enabled and not selected, 0 wide and 0 high until Update().
    BListItem(uint32 outlineLevel = 0, bool expanded = true);
    virtual ~BListItem();

    float Height() const { return fHeight; }
    float Width() const { return fWidth; }
    void SetHeight(float height) { fHeight = height; }
    void SetWidth(float width) { fWidth = width; }

    bool IsSelected() const { return fSelected; }
    // Select and Deselect change the item alone; a list view selects through its own calls.
    void Select() { fSelected = true; }
    void Deselect() { fSelected = false; }
    virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
    bool IsEnabled() const { return fEnabled; }

    // An outline list view shows the items under an item only while it is expanded.
    void SetExpanded(bool expanded) { fExpanded = expanded; }
    bool IsExpanded() const { return fExpanded; }
    uint32 OutlineLevel() const { return fOutlineLevel; }
    void SetOutlineLevel(uint32 level) { fOutlineLevel = level; }

    // Draws the item into owner within frame; complete asks for the background too.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
    // Called when the item joins a list view (and when the view's font changes): the
    // default takes the font's line height as the item's height and owner's width.
    virtual void Update(BView* owner, const BFont* font);

private:
    BListItem(const BListItem&) = delete;
    BListItem& operator=(const BListItem&) = delete;

    float fHeight;
    float fWidth;
    uint32 fOutlineLevel;
    bool fSelected;
    bool fEnabled;
    bool fExpanded;
};

#include <StringItem.h>

#endif  // _LIST_ITEM_H
