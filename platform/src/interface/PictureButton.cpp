// BPictureButton: the four pictures, the behaviour and pressing by keyboard.
#include <PictureButton.h>

#include "ControlKeys.h"

// Holds copies of up to four pictures, so callers keep their own, and makes Enter and Space press
// the button. The setters go through Replace, which frees the old copy. A key press changes the
// value in two-state behaviour and then invokes the button.
BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
                               BMessage* message, uint32 behavior, uint32 resizingMode,
                               uint32 flags)
    : BControl(frame, name, NULL, message, resizingMode, flags),
      fEnabledOn(NULL),
      fEnabledOff(NULL),
      fDisabledOn(NULL),
      fDisabledOff(NULL),
      fBehavior(behavior) {
    Replace(&fEnabledOff, off);
    Replace(&fEnabledOn, on);
}

BPictureButton::~BPictureButton() {
    delete fEnabledOn;
    delete fEnabledOff;
    delete fDisabledOn;
    delete fDisabledOff;
}

// The copy is made before the old picture is deleted, so the slot's own picture may be passed in;
// NULL empties the slot.
void BPictureButton::Replace(BPicture** slot, const BPicture* picture) {
    BPicture* copy = picture != NULL ? new BPicture(*picture) : NULL;
    delete *slot;
    *slot = copy;
}

void BPictureButton::SetEnabledOn(BPicture* picture) { Replace(&fEnabledOn, picture); }
void BPictureButton::SetEnabledOff(BPicture* picture) { Replace(&fEnabledOff, picture); }
void BPictureButton::SetDisabledOn(BPicture* picture) { Replace(&fDisabledOn, picture); }
void BPictureButton::SetDisabledOff(BPicture* picture) { Replace(&fDisabledOff, picture); }

void BPictureButton::SetBehavior(uint32 behavior) { fBehavior = behavior; }

void BPictureButton::KeyDown(const char* bytes, int32 numBytes) {
    char key = SingleKey(bytes, numBytes);
    // Other keys, and all keys while the button is disabled, go to BControl.
    if ((key != B_ENTER && key != B_SPACE) || !IsEnabled()) {
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    if (fBehavior == B_TWO_STATE_BUTTON)
        SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
    Invoke();
}
