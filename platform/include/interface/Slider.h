// BSlider: a bar with a thumb that the user moves between a minimum and a maximum value,
// with an optional label above it, labels at the two limits below it, and hash marks.
//
// Where the parts lie follows from the bounds and the orientation. Horizontal, from the top:
// the label line, the upper hash marks, the bar (as thick as BarThickness, between the
// half-thumb insets at the two ends), the lower hash marks, the limit labels line. Vertical:
// the label and the maximum's label on top, the minimum's label at the bottom, the bar
// centred between them, hash marks to its left and right. Value and position run from
// left to right, or from bottom to top.
#ifndef _SLIDER_H
#define _SLIDER_H

#include <Control.h>
#include <GraphicsDefs.h>
#include <InterfaceEnums.h>

class BMessage;

class BSlider : public BControl {
public:
    // A horizontal slider. Takes ownership of message; the value starts at minValue. A
    // maximum below the minimum is taken as the minimum.
    BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
            int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
    BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
            int32 maxValue, orientation posture, thumb_style thumbType = B_BLOCK_THUMB,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
    virtual ~BSlider();

    // Held within the limits.
    virtual void SetValue(int32 value);
    // The value's place between the limits, 0 to 1; setting it moves the value.
    virtual void SetPosition(float position);
    float Position() const;
    void GetLimits(int32* minimum, int32* maximum) const;
    virtual void SetLimits(int32 minimum, int32 maximum);

    // Copies of the texts; NULL for none.
    virtual void SetLimitLabels(const char* minLabel, const char* maxLabel);
    const char* MinLimitLabel() const { return fMinLimitLabel; }
    const char* MaxLimitLabel() const { return fMaxLimitLabel; }

    // Sent (a copy, through Invoke) while the value moves; the slider owns it.
    virtual void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return fModificationMessage; }

    // How long the slider waits between looks at the mouse while the user drags, in
    // microseconds, held between 5000 and 1000000.
    virtual void SetSnoozeAmount(int32 microseconds);
    int32 SnoozeAmount() const { return fSnoozeAmount; }
    // How far an arrow key moves the value.
    virtual void SetKeyIncrementValue(int32 increment);
    int32 KeyIncrementValue() const { return fKeyIncrement; }

    virtual void SetHashMarkCount(int32 count);
    int32 HashMarkCount() const { return fHashMarkCount; }
    virtual void SetHashMarks(hash_mark_location where);
    hash_mark_location HashMarks() const { return fHashMarks; }
    virtual void SetStyle(thumb_style style);
    thumb_style Style() const { return fStyle; }
    virtual void SetOrientation(orientation posture);
    orientation Orientation() const { return fOrientation; }
    // At least 1.
    virtual void SetBarThickness(float thickness);
    float BarThickness() const { return fBarThickness; }

    virtual void SetBarColor(rgb_color color);
    rgb_color BarColor() const { return fBarColor; }
    // Whether the bar is filled up to the thumb, and with which colour (color may be NULL to
    // keep the current one).
    virtual void UseFillColor(bool useFill, const rgb_color* color = NULL);
    // True when the bar is filled; the fill colour is copied to color when it is not NULL.
    bool FillColor(rgb_color* color) const;

    // The text shown beside the bar for the current value; NULL (none) unless a subclass
    // gives one.
    virtual const char* UpdateText() const;

    virtual BRect BarFrame() const;
    virtual BRect HashMarksFrame() const;
    virtual BRect ThumbFrame() const;

    // The arrow keys move the value by the key increment: the modification message goes out
    // at once, the invocation message after it.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    // Room for the label, the hash marks, the thumb and the limit labels.
    virtual void GetPreferredSize(float* width, float* height);

private:
    void InitSlider(int32 minValue, int32 maxValue, orientation posture, thumb_style style);
    float LineHeight() const;
    // The space above (horizontal) or before (vertical) the bar's slot, and after it.
    float LeadingSpace() const;
    float TrailingSpace() const;
    bool HasLimitLabels() const { return fMinLimitLabel != NULL || fMaxLimitLabel != NULL; }

    int32 fMinValue;
    int32 fMaxValue;
    char* fMinLimitLabel;
    char* fMaxLimitLabel;
    BMessage* fModificationMessage;
    int32 fSnoozeAmount;
    int32 fKeyIncrement;
    int32 fHashMarkCount;
    hash_mark_location fHashMarks;
    thumb_style fStyle;
    orientation fOrientation;
    float fBarThickness;
    rgb_color fBarColor;
    rgb_color fFillColor;
    bool fUseFillColor;
};

#endif  // _SLIDER_H
