// BScrollBar: the value within the range, the steps and the proportion, and the target
// view that follows the value.
#include <ScrollBar.h>
#include <Window.h>

#include <algorithm>

#include "ControlKeys.h"

namespace {

// The bar stretches along its own axis and keeps to the far edge on the other: a vertical bar
// grows with its parent's height and stays at the right, a horizontal one grows with the width and
// stays at the bottom.
uint32 ResizingModeFor(orientation direction) {
    return direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                   : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM;
}

}  // namespace

// The value starts at min without a ValueChanged() call, so building a bar does not scroll the
// target. A max below min collapses the range to the single value min.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name, ResizingModeFor(direction), B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(target),
      fValue(min),
      fMin(min),
      fMax(std::max(min, max)),
      fSmallStep(1),
      fLargeStep(10),
      fProportion(0),
      fOrientation(direction) {}

BScrollBar::~BScrollBar() {}

// Clamps first and compares afterwards, so pushing against an end that is already reached neither
// redraws nor scrolls. In a range of 0 to 100, 130 becomes 100 and -5 becomes 0.
void BScrollBar::SetValue(float value) {
    value = std::min(std::max(value, fMin), fMax);
    if (value == fValue) return;
    fValue = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue) {
    if (fTarget == NULL) return;
    // Starts from the target's present origin and replaces one coordinate, so a horizontal and a
    // vertical bar can share a target without undoing each other's scrolling.
    BPoint position = fTarget->Bounds().LeftTop();
    if (fOrientation == B_VERTICAL)
        position.y = newValue;
    else
        position.x = newValue;
    fTarget->ScrollTo(position);
}

void BScrollBar::SetProportion(float proportion) {
    fProportion = std::min(std::max(proportion, 0.0f), 1.0f);
    Invalidate();
}

void BScrollBar::SetRange(float min, float max) {
    fMin = min;
    fMax = std::max(min, max);
    Invalidate();
    // Clamps the old value to the new range: 80 in a range cut to 0 to 50 becomes 50 and the
    // target follows. A value that still fits causes no scrolling.
    SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const {
    if (min != NULL) *min = fMin;
    if (max != NULL) *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep) {
    fSmallStep = smallStep;
    fLargeStep = largeStep;
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const {
    if (smallStep != NULL) *smallStep = fSmallStep;
    if (largeStep != NULL) *largeStep = fLargeStep;
}

void BScrollBar::SetTarget(BView* target) { fTarget = target; }

// The name is looked up once, at the time of the call. Without a window or a name the bar ends up
// with no target.
void BScrollBar::SetTarget(const char* targetName) {
    fTarget = Window() != NULL && targetName != NULL ? Window()->FindView(targetName) : NULL;
}

// Arrow keys across the bar's axis are swallowed without effect, while page, home and end keys
// work in both orientations. SetValue() does the clamping, so no step can leave the range.
void BScrollBar::KeyDown(const char* bytes, int32 numBytes) {
    const bool vertical = fOrientation == B_VERTICAL;
    switch (SingleKey(bytes, numBytes)) {
        case B_UP_ARROW:
            if (vertical) SetValue(fValue - fSmallStep);
            return;
        case B_DOWN_ARROW:
            if (vertical) SetValue(fValue + fSmallStep);
            return;
        case B_LEFT_ARROW:
            if (!vertical) SetValue(fValue - fSmallStep);
            return;
        case B_RIGHT_ARROW:
            if (!vertical) SetValue(fValue + fSmallStep);
            return;
        case B_PAGE_UP:
            SetValue(fValue - fLargeStep);
            return;
        case B_PAGE_DOWN:
            SetValue(fValue + fLargeStep);
            return;
        case B_HOME:
            SetValue(fMin);
            return;
        case B_END:
            SetValue(fMax);
            return;
        default:
            BView::KeyDown(bytes, numBytes);
    }
}
