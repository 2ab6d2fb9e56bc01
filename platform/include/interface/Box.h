// BBox: a border around a group of views, with a label in its top edge: a text, or a view
// of its own (a check box, a menu field...) that is then the box's first child.
#ifndef _BOX_H
#define _BOX_H

#include <InterfaceEnums.h>
#include <View.h>

class BBox : public BView {
public:
    BBox(BRect frame, const char* name = NULL, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
         uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
         border_style border = B_FANCY_BORDER);
    virtual ~BBox();

    // Any value is kept.
    virtual void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

    // A text label (a copy, NULL for none) replaces a label view, which is deleted.
    void SetLabel(const char* label);
    // A label view replaces the text label and an earlier label view (deleted). The box
    // owns it and places it near its left top corner. A view that already has a parent is
    // refused with B_BAD_VALUE; NULL removes the label.
    status_t SetLabel(BView* labelView);
    const char* Label() const { return fLabel; }
    // NULL also when the label view has been taken out of the box since.
    BView* LabelView() const;

    virtual void GetPreferredSize(float* width, float* height);

private:
    void ClearLabel();

    char* fLabel;
    BView* fLabelView;
    border_style fBorder;
};

#endif  // _BOX_H
