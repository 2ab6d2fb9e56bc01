// BStatusBar: the value up to the maximum, the labels and the texts.
#include <StatusBar.h>

#include <algorithm>

#include "FontMetrics.h"
#include "OwnedText.h"

namespace {

// Used by a new bar and again by Reset().
constexpr float kDefaultMax = 100;
constexpr float kDefaultBarHeight = 16;
constexpr rgb_color kDefaultBarColor = {50, 150, 255, 255};
constexpr float kBorder = 2;

}  // namespace

// All four texts are private copies or NULL, and the destructor frees them.
BStatusBar::BStatusBar(BRect frame, const char* name, const char* label, const char* trailingLabel)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fLabel(DuplicateText(label)),
      fTrailingLabel(DuplicateText(trailingLabel)),
      fText(NULL),
      fTrailingText(NULL),
      fCurrent(0),
      fMax(kDefaultMax),
      fBarHeight(kDefaultBarHeight),
      fBarColor(kDefaultBarColor) {}

BStatusBar::~BStatusBar() {
    free(fLabel);
    free(fTrailingLabel);
    free(fText);
    free(fTrailingText);
}

void BStatusBar::SetBarColor(rgb_color color) {
    fBarColor = color;
    Invalidate();
}

void BStatusBar::SetBarHeight(float height) {
    fBarHeight = std::max(height, 1.0f);
    Invalidate();
}

void BStatusBar::SetText(const char* text) {
    ReplaceText(&fText, text);
    Invalidate();
}

void BStatusBar::SetTrailingText(const char* text) {
    ReplaceText(&fTrailingText, text);
    Invalidate();
}

// Setting the current value again clamps it to the new maximum: 80 becomes 50 under a maximum of
// 50. Raising the maximum later does not bring the 80 back.
void BStatusBar::SetMaxValue(float max) {
    fMax = max;
    SetTo(fCurrent);
}

// The change applies to the clamped value, so any excess is lost: 95 plus 10 stops at 100, and a
// following -10 gives 90.
void BStatusBar::Update(float delta, const char* text, const char* trailingText) {
    SetTo(fCurrent + delta, text, trailingText);
}

void BStatusBar::SetTo(float value, const char* text, const char* trailingText) {
    // A negative maximum counts as 0, which keeps the upper limit from falling below the lower
    // one.
    fCurrent = std::min(std::max(value, 0.0f), std::max(fMax, 0.0f));
    // NULL means that the text stays as it is, so a caller can move the bar alone.
    if (text != NULL) SetText(text);
    if (trailingText != NULL) SetTrailingText(trailingText);
    Invalidate();
}

// Starts over for a new task: the texts are dropped and a maximum set earlier returns to the
// default of 100. Unlike in SetTo(), a NULL label replaces the old one here. The bar's height and
// colour are kept.
void BStatusBar::Reset(const char* label, const char* trailingLabel) {
    ReplaceText(&fLabel, label);
    ReplaceText(&fTrailingLabel, trailingLabel);
    ReplaceText(&fText, NULL);
    ReplaceText(&fTrailingText, NULL);
    fCurrent = 0;
    fMax = kDefaultMax;
    Invalidate();
}

// The widths are added up because the four texts share the single line above the bar. The present
// width is the least that is asked for, so the view never asks to shrink.
void BStatusBar::GetPreferredSize(float* width, float* height) {
    float labels = StringWidth(fLabel != NULL ? fLabel : "") +
                   StringWidth(fTrailingLabel != NULL ? fTrailingLabel : "") +
                   StringWidth(fText != NULL ? fText : "") +
                   StringWidth(fTrailingText != NULL ? fTrailingText : "");
    if (width != NULL) *width = std::max(Bounds().Width(), labels);
    if (height != NULL) *height = LineHeight(this) + fBarHeight + kBorder;
}
