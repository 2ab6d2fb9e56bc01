// BScrollView: a frame around a target view with a horizontal and/or a vertical scroll bar
// beside it. The target and the bars (named "_HSB_" and "_VSB_") are the scroll view's
// children; the bars scroll the target.
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <InterfaceEnums.h>
#include <ScrollBar.h>
#include <View.h>

class BScrollView : public BView {
public:
    // The scroll view takes the target's place: its frame is the target's frame grown by the
    // border and the bars, and the target moves inside it. A target that cannot be taken
    // (NULL, or already a child of another view) leaves the scroll view without one.
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    virtual ~BScrollView();

    // The bar of that orientation among the children; NULL when there is none.
    BScrollBar* ScrollBar(orientation direction) const;

    // Moves the target and the bars to the new border's insets.
    virtual void SetBorder(border_style border);
    border_style Border() const { return fBorder; }
    // Only a fancy border can be highlighted; B_ERROR otherwise.
    virtual status_t SetBorderHighlighted(bool highlighted);
    bool IsBorderHighlighted() const { return fHighlighted; }

    // The scrolled view, if it is still a child. SetTarget replaces it: the old target
    // leaves the scroll view (its owner is the caller again), the new one takes its place and
    // the bars scroll it. A view that cannot be taken leaves the scroll view without one.
    void SetTarget(BView* target);
    BView* Target() const;

private:
    float BorderSize() const;
    void PlaceChildren();

    BView* fTarget;
    border_style fBorder;
    bool fHighlighted;
};

#endif  // _SCROLL_VIEW_H
