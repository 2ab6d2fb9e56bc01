// BStringItem: a list item that shows one line of text.
#ifndef _STRINGITEM_H
#define _STRINGITEM_H

#include <ListItem.h>

class BStringItem : public BListItem {
public:
    // A copy of the text; NULL for none.
    BStringItem(const char* text = NULL, uint32 outlineLevel = 0, bool expanded = true);
    virtual ~BStringItem();

    virtual void SetText(const char* text);
    const char* Text() const { return fText; }

    virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
    // The font's line height, and the text's width in the font.
    virtual void Update(BView* owner, const BFont* font);

private:
    char* fText;
};

#endif  // _STRINGITEM_H
