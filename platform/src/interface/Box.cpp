// BBox: the border and the label, a text or a view of its own.
#include <Box.h>

#include "ChildView.h"
#include "FontMetrics.h"
#include "OwnedText.h"

namespace {

// Where a label view sits: a little in from the left edge, on the top edge.
constexpr float kLabelIndent = 10;
// Added to the label's width and to its height in GetPreferredSize.
constexpr float kBorderRoom = 20;

}  // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags), fLabel(NULL), fLabelView(NULL), fBorder(border) {}

// Frees the text only; a label view is a child and is left to BView.
BBox::~BBox() { free(fLabel); }

void BBox::SetBorder(border_style border) {
    fBorder = border;
    Invalidate();
}

void BBox::ClearLabel() {
    ReplaceText(&fLabel, NULL);
    // Goes through LabelView, not fLabelView, so a view that the application has already taken out
    // is forgotten, not deleted.
    if (BView* view = LabelView()) {
        RemoveChild(view);
        delete view;
    }
    fLabelView = NULL;
}

void BBox::SetLabel(const char* label) {
    ClearLabel();
    fLabel = DuplicateText(label);
    Invalidate();
}

status_t BBox::SetLabel(BView* labelView) {
    // Must come before ClearLabel, which would delete the very view being set.
    if (labelView != NULL && labelView == LabelView()) return B_OK;
    // A view that already belongs somewhere is refused before ClearLabel runs, so the present
    // label survives the failure.
    if (labelView != NULL && (labelView->Parent() != NULL || labelView->Window() != NULL))
        return B_BAD_VALUE;
    ClearLabel();
    if (labelView != NULL) {
        // Goes in front of the present first child and becomes child 0.
        AddChild(labelView, ChildAt(0));
        labelView->MoveTo(kLabelIndent, 0);
        fLabelView = labelView;
    }
    Invalidate();
    return B_OK;
}

BView* BBox::LabelView() const { return StillChildOf(this, fLabelView); }

void BBox::GetPreferredSize(float* width, float* height) {
    float labelWidth = 0, labelHeight = 0;
    // A label view counts before a text. One whose bounds are 60 wide and 15 high gives 80 by 35.
    if (BView* view = LabelView()) {
        labelWidth = view->Bounds().Width();
        labelHeight = view->Bounds().Height();
    } else if (fLabel != NULL) {
        labelWidth = StringWidth(fLabel);
        labelHeight = LineHeight(this);
    }
    if (width != NULL) *width = labelWidth + kBorderRoom;
    if (height != NULL) *height = labelHeight + kBorderRoom;
}
