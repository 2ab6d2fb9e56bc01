// BCheckBox: toggling by keyboard.
#include <CheckBox.h>

#include "ControlKeys.h"
#include "FontMetrics.h"

namespace {
// The box and the gap between the box and the label.
constexpr float kBoxRoom = 18;
}  // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {}

BCheckBox::~BCheckBox() {}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes) {
    // A disabled box passes the space key on to BControl as well, like any other key.
    if (SingleKey(bytes, numBytes) != B_SPACE || !IsEnabled()) {
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    // Any value other than B_CONTROL_OFF switches to off. The value changes before Invoke, so the
    // new state is already set when the message goes out.
    SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
    Invoke();
}

void BCheckBox::GetPreferredSize(float* width, float* height) {
    // StringWidth is given an empty text in place of a NULL label.
    if (width != NULL) *width = StringWidth(Label() != NULL ? Label() : "") + kBoxRoom;
    if (height != NULL) *height = LineHeight(this) + 2;
}
