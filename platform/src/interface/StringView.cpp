// BStringView: the text and its alignment.
#include <StringView.h>
#include <stdlib.h>
#include <string.h>

// Keeps its own copy of the text, so the caller's string may go away afterwards.
BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fText(text != NULL ? strdup(text) : NULL),
      fAlignment(B_ALIGN_LEFT) {}

BStringView::~BStringView() { free(fText); }

void BStringView::SetText(const char* text) {
    // Handing back the view's own text would otherwise free the string before copying it.
    if (text == fText) return;
    free(fText);
    fText = text != NULL ? strdup(text) : NULL;
    Invalidate();
}

void BStringView::SetAlignment(alignment flag) {
    fAlignment = flag;
    Invalidate();
}

// Asks for exactly one line at the font's full height, whatever the present bounds are.
void BStringView::GetPreferredSize(float* width, float* height) {
    font_height metrics;
    GetFontHeight(&metrics);
    if (width != NULL) *width = StringWidth(fText);
    if (height != NULL) *height = metrics.ascent + metrics.descent + metrics.leading;
}
