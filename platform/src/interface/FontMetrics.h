// The one measure of a font that the controls lay themselves out by: the height of a line.
#ifndef WISP_PLATFORM_FONT_METRICS_H
#define WISP_PLATFORM_FONT_METRICS_H

#include <Font.h>
#include <View.h>
#include <math.h>

// Ascent, descent and leading, rounded up to whole pixels.
inline float LineHeight(const BFont& font) {
    font_height height;
    font.GetHeight(&height);
    return ceilf(height.ascent + height.descent + height.leading);
}

inline float LineHeight(const BView* view) {
    BFont font;
    view->GetFont(&font);
    return LineHeight(font);
}

#endif  // WISP_PLATFORM_FONT_METRICS_H
