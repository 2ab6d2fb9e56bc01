// BSlider: the value between its limits, the labels, the hash marks, the colours, and where
// the bar, the hash marks and the thumb lie in the bounds.
#include <Message.h>
#include <Slider.h>
#include <math.h>

#include <algorithm>

#include "ControlKeys.h"
#include "FontMetrics.h"
#include "OwnedText.h"

namespace {

// The thumb's length along the bar, how far it stands out on either side of the bar, the
// length of the hash marks and the gap under a line of text.
constexpr float kThumbLength = 12;
constexpr float kThumbOverhang = 4;
constexpr float kHashMarkLength = 6;
constexpr float kTextGap = 2;

// The limits that SetSnoozeAmount() holds its argument to: 1000 becomes 5000.
constexpr int32 kMinSnooze = 5000;
constexpr int32 kMaxSnooze = 1000000;
constexpr float kDefaultBarThickness = 6;
constexpr rgb_color kDefaultBarColor = {160, 160, 160, 255};
constexpr rgb_color kDefaultFillColor = {0, 0, 229, 255};

// The hash marks before the bar (top or left) and after it (bottom or right).
float HashBefore(hash_mark_location where) {
    // Tests a single bit, so a location with both bits set gets room on both sides of the bar.
    return (where & B_HASH_MARKS_TOP) != 0 ? kHashMarkLength : 0;
}
float HashAfter(hash_mark_location where) {
    return (where & B_HASH_MARKS_BOTTOM) != 0 ? kHashMarkLength : 0;
}

}  // namespace

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode,
                 uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {
    InitSlider(minValue, maxValue, B_HORIZONTAL, thumbType);
}

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, orientation posture, thumb_style thumbType,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {
    InitSlider(minValue, maxValue, posture, thumbType);
}

// Shared by both constructors. The limits come first because the starting value is taken from
// them; that value is in range by definition and goes straight to BControl.
void BSlider::InitSlider(int32 minValue, int32 maxValue, orientation posture, thumb_style style) {
    fMinValue = minValue;
    // A maximum below the minimum collapses the range to the minimum, so the clamps elsewhere can
    // rely on fMinValue <= fMaxValue.
    fMaxValue = std::max(minValue, maxValue);
    fMinLimitLabel = NULL;
    fMaxLimitLabel = NULL;
    fModificationMessage = NULL;
    fSnoozeAmount = 20000;
    fKeyIncrement = 1;
    fHashMarkCount = 0;
    fHashMarks = B_HASH_MARKS_NONE;
    fStyle = style;
    fOrientation = posture;
    fBarThickness = kDefaultBarThickness;
    fBarColor = kDefaultBarColor;
    fFillColor = kDefaultFillColor;
    fUseFillColor = false;
    BControl::SetValue(fMinValue);
}

// The slider owns its limit labels and the modification message.
BSlider::~BSlider() {
    free(fMinLimitLabel);
    free(fMaxLimitLabel);
    delete fModificationMessage;
}

// The limits are enforced here, so SetPosition(), SetLimits() and KeyDown() all end in a value
// within range.
void BSlider::SetValue(int32 value) {
    BControl::SetValue(std::min(std::max(value, fMinValue), fMaxValue));
}

void BSlider::SetPosition(float position) {
    position = std::min(std::max(position, 0.0f), 1.0f);
    // The difference is taken in double because the distance between two int32 limits may not fit
    // in an int32.
    double span = static_cast<double>(fMaxValue) - fMinValue;
    SetValue(static_cast<int32>(fMinValue + lround(position * span)));
}

float BSlider::Position() const {
    // An empty range would divide by zero; its single value counts as the start of the bar.
    if (fMaxValue == fMinValue) return 0;
    return static_cast<float>((static_cast<double>(Value()) - fMinValue) /
                              (static_cast<double>(fMaxValue) - fMinValue));
}

void BSlider::GetLimits(int32* minimum, int32* maximum) const {
    if (minimum != NULL) *minimum = fMinValue;
    if (maximum != NULL) *maximum = fMaxValue;
}

void BSlider::SetLimits(int32 minimum, int32 maximum) {
    fMinValue = minimum;
    fMaxValue = std::max(minimum, maximum);
    // Brings the old value into the new limits: 80 becomes 50 when the limits change to 0 and 50.
    SetValue(Value());
    Invalidate();
}

void BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel) {
    ReplaceText(&fMinLimitLabel, minLabel);
    ReplaceText(&fMaxLimitLabel, maxLabel);
    Invalidate();
}

void BSlider::SetModificationMessage(BMessage* message) {
    // Deleting first would leave the slider holding a freed message when it is given the one it
    // already has. Any other message passed in becomes the slider's to delete.
    if (message == fModificationMessage) return;
    delete fModificationMessage;
    fModificationMessage = message;
}

void BSlider::SetSnoozeAmount(int32 microseconds) {
    fSnoozeAmount = std::min(std::max(microseconds, kMinSnooze), kMaxSnooze);
}

void BSlider::SetKeyIncrementValue(int32 increment) { fKeyIncrement = increment; }

void BSlider::SetHashMarkCount(int32 count) {
    fHashMarkCount = count;
    Invalidate();
}

void BSlider::SetHashMarks(hash_mark_location where) {
    fHashMarks = where;
    Invalidate();
}

void BSlider::SetStyle(thumb_style style) {
    fStyle = style;
    Invalidate();
}

void BSlider::SetOrientation(orientation posture) {
    fOrientation = posture;
    Invalidate();
}

void BSlider::SetBarThickness(float thickness) {
    // A thickness below 1 would put the bar's right or bottom edge before its left or top one.
    fBarThickness = std::max(thickness, 1.0f);
    Invalidate();
}

void BSlider::SetBarColor(rgb_color color) {
    fBarColor = color;
    Invalidate();
}

// A given colour is stored even when filling is switched off, and NULL keeps the previous one, so
// filling can be toggled without losing the colour.
void BSlider::UseFillColor(bool useFill, const rgb_color* color) {
    fUseFillColor = useFill;
    if (color != NULL) fFillColor = *color;
    Invalidate();
}

// Writes the colour only while filling is in use; otherwise the caller's variable keeps what it
// held.
bool BSlider::FillColor(rgb_color* color) const {
    if (color != NULL && fUseFillColor) *color = fFillColor;
    return fUseFillColor;
}

const char* BSlider::UpdateText() const { return NULL; }

float BSlider::LineHeight() const { return ::LineHeight(this); }

// The room above the bar. The label takes one line, and a vertical slider adds a line for the
// maximum's label, since its values grow upwards.
float BSlider::LeadingSpace() const {
    float text = LineHeight() + kTextGap;
    float space = Label() != NULL ? text : 0;
    if (fOrientation == B_VERTICAL && fMaxLimitLabel != NULL) space += text;
    return space;
}

// The room below the bar. A vertical slider has only the minimum's label there, while on a
// horizontal one the two limit labels share a single line.
float BSlider::TrailingSpace() const {
    float text = LineHeight() + kTextGap;
    if (fOrientation == B_VERTICAL) return fMinLimitLabel != NULL ? text : 0;
    return HasLimitLabels() ? text : 0;
}

// The base of the slider's geometry: HashMarksFrame() and ThumbFrame() both start from this
// rectangle, so a change here moves the marks and the thumb too.
BRect BSlider::BarFrame() const {
    BRect bounds = Bounds();
    BRect bar;
    if (fOrientation == B_VERTICAL) {
        // Rounded down to stay on whole pixels. With bounds 40 wide starting at 0 and a thickness
        // of 6, the centre is 20 and the bar covers 17 to 22.
        float center = floorf(bounds.left + bounds.Width() / 2);
        bar.left = center - floorf(fBarThickness / 2);
        bar.right = bar.left + fBarThickness - 1;
        // Half a thumb is left free at each end, since the thumb is centred on its position and
        // would otherwise stick out at the limits.
        bar.top = bounds.top + LeadingSpace() + kThumbLength / 2;
        bar.bottom = bounds.bottom - TrailingSpace() - kThumbLength / 2;
    } else {
        bar.left = bounds.left + kThumbLength / 2;
        bar.right = bounds.right - kThumbLength / 2;
        // Leaves room above for the text, the upper hash marks and the thumb's overhang. Without
        // label or marks the bar of 6 covers 4 to 9; marks on top push it to 10 to 15.
        bar.top = bounds.top + LeadingSpace() + HashBefore(fHashMarks) + kThumbOverhang;
        bar.bottom = bar.top + fBarThickness - 1;
    }
    return bar;
}

// Widens the bar only across its length, by the overhang and the marks, so the marks begin beyond
// the reach of the thumb. For a vertical slider the top marks lie left and the bottom marks right.
BRect BSlider::HashMarksFrame() const {
    BRect frame = BarFrame();
    float before = kThumbOverhang + HashBefore(fHashMarks);
    float after = kThumbOverhang + HashAfter(fHashMarks);
    if (fOrientation == B_VERTICAL) {
        frame.left -= before;
        frame.right += after;
    } else {
        frame.top -= before;
        frame.bottom += after;
    }
    return frame;
}

BRect BSlider::ThumbFrame() const {
    BRect bar = BarFrame();
    BRect thumb = bar;
    float position = Position();
    if (fOrientation == B_VERTICAL) {
        // Measured from the bottom edge, so that the maximum is at the top. For a bar from 6 to
        // 94, position 0.5 gives 94 - 44 - 6 = 44, and the thumb covers 44 to 55.
        thumb.top = floorf(bar.bottom - position * bar.Height() - kThumbLength / 2);
        thumb.bottom = thumb.top + kThumbLength - 1;
        thumb.left -= kThumbOverhang;
        thumb.right += kThumbOverhang;
    } else {
        // For a bar from 6 to 94, position 0.25 gives 6 + 22 - 6 = 22, and the thumb covers 22 to
        // 33.
        thumb.left = floorf(bar.left + position * bar.Width() - kThumbLength / 2);
        thumb.right = thumb.left + kThumbLength - 1;
        thumb.top -= kThumbOverhang;
        thumb.bottom += kThumbOverhang;
    }
    return thumb;
}

// A disabled slider swallows its keys. Otherwise the key is turned into a new value, and messages
// go out only if that value differs from the old one.
void BSlider::KeyDown(const char* bytes, int32 numBytes) {
    if (!IsEnabled()) return;
    // In 64 bits, so that an increment near the ends of the range cannot overflow.
    int64 value = Value();
    switch (SingleKey(bytes, numBytes)) {
        // Left and down both lower the value and right and up both raise it, whatever the
        // orientation.
        case B_LEFT_ARROW:
        case B_DOWN_ARROW:
            value -= fKeyIncrement;
            break;
        case B_RIGHT_ARROW:
        case B_UP_ARROW:
            value += fKeyIncrement;
            break;
        case B_HOME:
            value = fMinValue;
            break;
        case B_END:
            value = fMaxValue;
            break;
        // Other keys belong to BControl and must not reach the clamping and the messages below.
        default:
            BControl::KeyDown(bytes, numBytes);
            return;
    }
    // Clamped before the comparison: at a maximum of 100, the right arrow makes 101, which falls
    // back to 100 and sends nothing.
    value = std::min<int64>(std::max<int64>(value, fMinValue), fMaxValue);
    if (value == Value()) return;
    SetValue(static_cast<int32>(value));
    // The modification message goes out before the control's own message.
    if (fModificationMessage != NULL) Invoke(fModificationMessage);
    Invoke();
}

void BSlider::GetPreferredSize(float* width, float* height) {
    // The extent across the bar, matching BarFrame() and HashMarksFrame(): a bar of 6 with marks
    // on both sides needs 6 + 8 + 6 + 6 = 26.
    float across =
        fBarThickness + 2 * kThumbOverhang + HashBefore(fHashMarks) + HashAfter(fHashMarks);
    float textWidth = std::max({StringWidth(Label() != NULL ? Label() : ""),
                                StringWidth(fMinLimitLabel != NULL ? fMinLimitLabel : ""),
                                StringWidth(fMaxLimitLabel != NULL ? fMaxLimitLabel : "")});
    // The length along the bar is taken from the present bounds, as nothing else dictates it; only
    // the extent across follows from the parts. Labels may widen either kind.
    if (fOrientation == B_VERTICAL) {
        if (width != NULL) *width = std::max(across, textWidth);
        if (height != NULL) *height = Bounds().Height();
    } else {
        if (width != NULL) *width = std::max(Bounds().Width(), textWidth);
        if (height != NULL) *height = LeadingSpace() + across + TrailingSpace();
    }
}
