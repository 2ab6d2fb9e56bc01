// BButton: pressing by keyboard, and the one default button of a window.
#include <Button.h>
#include <Window.h>

#include "ControlKeys.h"
#include "FontMetrics.h"

namespace {

// Room around the label for the button's border.
constexpr float kLabelMargin = 20;
constexpr float kBorderHeight = 10;

// Clears the default state of every button in the tree except keep.
void ClearDefaultButtons(BView* view, const BButton* keep) {
    for (; view != NULL; view = view->NextSibling()) {
        if (BButton* button = dynamic_cast<BButton*>(view))
            if (button != keep && button->IsDefault()) button->MakeDefault(false);
        ClearDefaultButtons(view->ChildAt(0), keep);
    }
}

}  // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fIsDefault(false) {}

BButton::~BButton() {}

void BButton::MakeDefault(bool flag) {
    if (flag == fIsDefault) return;
    fIsDefault = flag;
    if (flag && Window() != NULL) ClearDefaultButtons(Window()->ChildAt(0), this);
    Invalidate();
}

void BButton::KeyDown(const char* bytes, int32 numBytes) {
    char key = SingleKey(bytes, numBytes);
    if (key == B_ENTER || key == B_SPACE)
        Invoke();
    else
        BControl::KeyDown(bytes, numBytes);
}

void BButton::GetPreferredSize(float* width, float* height) {
    if (width != NULL) *width = StringWidth(Label() != NULL ? Label() : "") + kLabelMargin;
    if (height != NULL) *height = LineHeight(this) + kBorderHeight;
}
