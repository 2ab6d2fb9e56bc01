// BScrollBar: a bar that scrolls its target view along one axis. Its value is the target's
// scrolling position on that axis, held within the range.
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <InterfaceEnums.h>
#include <View.h>

#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

class BScrollBar : public BView {
public:
    // A maximum below the minimum is taken as the minimum. The value starts at the minimum;
    // the steps are 1 and 10, the proportion 0 (unknown).
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    virtual ~BScrollBar();

    // Held within the range; a new value scrolls the target through ValueChanged.
    void SetValue(float value);
    float Value() const { return fValue; }
    // Scrolls the target's bounds to the value on the bar's axis.
    virtual void ValueChanged(float newValue);

    // How much of the target's content is in view, 0 to 1.
    void SetProportion(float proportion);
    float Proportion() const { return fProportion; }
    // The value moves into the new range.
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetSteps(float smallStep, float largeStep);
    void GetSteps(float* smallStep, float* largeStep) const;

    // The view that the bar scrolls; NULL for none. The target must outlive the bar, or be
    // replaced first. By name: the first view of that name in the bar's window; none when
    // the bar has no window or the window no such view.
    void SetTarget(BView* target);
    void SetTarget(const char* targetName);
    BView* Target() const { return fTarget; }

    orientation Orientation() const { return fOrientation; }

    // The arrow keys of the bar's axis move the value by the small step, page up and page
    // down by the large step, home and end to the ends of the range.
    virtual void KeyDown(const char* bytes, int32 numBytes);

private:
    BView* fTarget;
    float fValue;
    float fMin;
    float fMax;
    float fSmallStep;
    float fLargeStep;
    float fProportion;
    orientation fOrientation;
};

#endif  // _SCROLL_BAR_H
