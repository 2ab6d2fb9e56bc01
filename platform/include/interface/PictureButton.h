// BPictureButton: a button drawn with pictures instead of a label; a one-state button
// springs back after each press, a two-state button stays on until it is pressed again.
#ifndef _PICTURE_BUTTON_H
#define _PICTURE_BUTTON_H

#include <Control.h>
#include <Picture.h>

enum { B_ONE_STATE_BUTTON = 0, B_TWO_STATE_BUTTON = 1 };

class BPictureButton : public BControl {
public:
    // Keeps copies of the pictures; the caller keeps its own.
    BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on, BMessage* message,
                   uint32 behavior = B_ONE_STATE_BUTTON,
                   uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                   uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BPictureButton();

    // Each setter keeps a copy of the picture (none for NULL).
    virtual void SetEnabledOn(BPicture* picture);
    virtual void SetEnabledOff(BPicture* picture);
    virtual void SetDisabledOn(BPicture* picture);
    virtual void SetDisabledOff(BPicture* picture);
    BPicture* EnabledOn() const { return fEnabledOn; }
    BPicture* EnabledOff() const { return fEnabledOff; }
    BPicture* DisabledOn() const { return fDisabledOn; }
    BPicture* DisabledOff() const { return fDisabledOff; }

    // Any value is kept; only the two named behaviours mean something to the button.
    virtual void SetBehavior(uint32 behavior);
    uint32 Behavior() const { return fBehavior; }

    // Enter and the space bar press the button: a two-state button toggles its value, then
    // the button invokes.
    virtual void KeyDown(const char* bytes, int32 numBytes);

private:
    static void Replace(BPicture** slot, const BPicture* picture);

    BPicture* fEnabledOn;
    BPicture* fEnabledOff;
    BPicture* fDisabledOn;
    BPicture* fDisabledOff;
    uint32 fBehavior;
};

#endif  // _PICTURE_BUTTON_H
