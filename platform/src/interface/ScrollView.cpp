// BScrollView: the target and its scroll bars inside the border.
#include <ScrollView.h>

#include <algorithm>

#include "ChildView.h"

namespace {

// The range a new scroll bar starts with.
constexpr float kInitialRange = 1000;

// Any style other than the fancy and the plain one takes up no room.
float BorderSizeOf(border_style border) {
    switch (border) {
        case B_FANCY_BORDER:
            return 2;
        case B_PLAIN_BORDER:
            return 1;
        default:
            return 0;
    }
}

// A view that already has a parent or a window belongs elsewhere and is refused. FrameAround() and
// the constructor apply the same test, so the size and the adoption agree.
bool CanTake(const BView* target) {
    return target != NULL && target->Parent() == NULL && target->Window() == NULL;
}

// The target's frame grown by the border and the bars.
BRect FrameAround(const BView* target, bool horizontal, bool vertical, border_style border) {
    // A target that cannot be taken counts as an empty rectangle, which leaves only the border and
    // the bars to set the size.
    BRect frame = CanTake(target) ? target->Frame() : BRect(0, 0, 0, 0);
    float size = BorderSizeOf(border);
    // A negative inset grows the frame: with a border of 2, a target at (10, 10, 110, 60) gives
    // (8, 8, 112, 62) before the bars are added.
    frame.InsetBy(-size, -size);
    if (vertical) frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal) frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

}  // namespace

// The frame is worked out from the target before the target is adopted and moved. The bars are
// made after fTarget is settled, since they receive it, and PlaceChildren() comes last because it
// looks the bars up among the children.
BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
            flags | B_FRAME_EVENTS),
      fTarget(NULL),
      fBorder(border),
      fHighlighted(false) {
    if (CanTake(target)) {
        fTarget = target;
        AddChild(target);
    }
    // Only the thickness of a new bar matters here; PlaceChildren() sets its position and length.
    if (horizontal)
        AddChild(new BScrollBar(BRect(0, 0, 0, B_H_SCROLL_BAR_HEIGHT - 1), "_HSB_", fTarget, 0,
                                kInitialRange, B_HORIZONTAL));
    if (vertical)
        AddChild(new BScrollBar(BRect(0, 0, B_V_SCROLL_BAR_WIDTH - 1, 0), "_VSB_", fTarget, 0,
                                kInitialRange, B_VERTICAL));
    PlaceChildren();
}

// The cast selects the BView* overload of SetTarget() over the one that takes a name.
BScrollView::~BScrollView() {
    // The bars must not scroll the target while the children go.
    for (orientation direction : {B_HORIZONTAL, B_VERTICAL})
        if (BScrollBar* bar = ScrollBar(direction)) bar->SetTarget(static_cast<BView*>(NULL));
}

// The bars are searched for on each call and not kept as members, so a bar that has been removed
// is simply not found and leaves no stale pointer behind.
BScrollBar* BScrollView::ScrollBar(orientation direction) const {
    for (BView* child = ChildAt(0); child != NULL; child = child->NextSibling()) {
        BScrollBar* bar = dynamic_cast<BScrollBar*>(child);
        if (bar != NULL && bar->Orientation() == direction) return bar;
    }
    return NULL;
}

float BScrollView::BorderSize() const { return BorderSizeOf(fBorder); }

void BScrollView::PlaceChildren() {
    BRect bounds = Bounds();
    float size = BorderSize();
    BScrollBar* horizontal = ScrollBar(B_HORIZONTAL);
    BScrollBar* vertical = ScrollBar(B_VERTICAL);
    // The inner area, less the bars along its right and bottom edges.
    BRect inner(size, size, bounds.Width() - size, bounds.Height() - size);
    // With bounds 200 wide and a border of 2, inner runs from 2 to 198, and a vertical bar then
    // takes its width off the right.
    if (vertical != NULL) inner.right -= B_V_SCROLL_BAR_WIDTH;
    if (horizontal != NULL) inner.bottom -= B_H_SCROLL_BAR_HEIGHT;
    if (BView* target = Target()) {
        target->MoveTo(inner.left, inner.top);
        // A view smaller than its border and bars would give negative sizes, so they stop at zero.
        target->ResizeTo(std::max(inner.Width(), 0.0f), std::max(inner.Height(), 0.0f));
    }
    if (vertical != NULL) {
        // BRect edges are inclusive: starting one past inner.right and spanning the bar width less
        // one ends the bar exactly where the border begins.
        vertical->MoveTo(inner.right + 1, inner.top);
        vertical->ResizeTo(B_V_SCROLL_BAR_WIDTH - 1, std::max(inner.Height(), 0.0f));
    }
    if (horizontal != NULL) {
        horizontal->MoveTo(inner.left, inner.bottom + 1);
        horizontal->ResizeTo(std::max(inner.Width(), 0.0f), B_H_SCROLL_BAR_HEIGHT - 1);
    }
}

void BScrollView::SetBorder(border_style border) {
    fBorder = border;
    // Only the fancy border can be highlighted, so the flag does not survive a change to another
    // style and back.
    if (border != B_FANCY_BORDER) fHighlighted = false;
    // The border's thickness may have changed, which shifts the target and both bars.
    PlaceChildren();
    Invalidate();
}

status_t BScrollView::SetBorderHighlighted(bool highlighted) {
    if (fBorder != B_FANCY_BORDER) return B_ERROR;
    fHighlighted = highlighted;
    Invalidate();
    return B_OK;
}

BView* BScrollView::Target() const { return StillChildOf(this, fTarget); }

void BScrollView::SetTarget(BView* target) {
    // Setting the current target again would take it out and put it back for nothing. NULL goes
    // on, to drop the present target.
    if (target != NULL && target == Target()) return;
    // The old target is detached but not deleted.
    if (BView* old = Target()) RemoveChild(old);
    fTarget = NULL;
    if (CanTake(target)) {
        fTarget = target;
        // Inserted ahead of the first child, so the target keeps its place before the bars.
        AddChild(target, ChildAt(0));
    }
    // The bars hold their own target pointers and would otherwise go on scrolling the old view.
    // They get NULL when the new target was refused.
    for (orientation direction : {B_HORIZONTAL, B_VERTICAL})
        if (BScrollBar* bar = ScrollBar(direction)) bar->SetTarget(fTarget);
    PlaceChildren();
}
