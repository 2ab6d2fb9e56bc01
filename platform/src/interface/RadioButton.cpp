// BRadioButton: one button of its parent's group on at a time.
#include <RadioButton.h>

#include "ControlKeys.h"
#include "FontMetrics.h"

namespace {
constexpr float kButtonRoom = 18;
}  // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                           uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {}

BRadioButton::~BRadioButton() {}

void BRadioButton::SetValue(int32 value) {
    BControl::SetValue(value);
    if (value == B_CONTROL_OFF) return;
    // Through the siblings themselves: a view at the top of a window has no Parent().
    BView* first = this;
    while (first->PreviousSibling() != NULL) first = first->PreviousSibling();
    for (BView* sibling = first; sibling != NULL; sibling = sibling->NextSibling()) {
        BRadioButton* other = dynamic_cast<BRadioButton*>(sibling);
        if (other != NULL && other != this && other->Value() != B_CONTROL_OFF)
            other->SetValue(B_CONTROL_OFF);
    }
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes) {
    if (SingleKey(bytes, numBytes) != B_SPACE || !IsEnabled()) {
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    SetValue(B_CONTROL_ON);
    Invoke();
}

void BRadioButton::GetPreferredSize(float* width, float* height) {
    if (width != NULL) *width = StringWidth(Label() != NULL ? Label() : "") + kButtonRoom;
    if (height != NULL) *height = LineHeight(this) + 2;
}
