// BControl: the label, the value and the enabled state, and the invocation that every
// control shares.
#include <Control.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "OwnedText.h"

// Keeps a control's label, value and enabled state, and sends its message. The setters ask for a
// redraw, SetValue and SetEnabled only on a real change. Invoke sends a stamped copy of the given
// or stored message to the target, which AttachedToWindow sets to the window if there is no valid
// one yet.
BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      BInvoker(message, NULL, NULL),
      fLabel(DuplicateText(label)),
      fValue(B_CONTROL_OFF),
      fEnabled(true) {}

BControl::~BControl() { free(fLabel); }

void BControl::AttachedToWindow() {
    // A valid target chosen before the control was attached is kept.
    if (!Messenger().IsValid()) SetTarget(Window());
    BView::AttachedToWindow();
}

void BControl::SetLabel(const char* label) {
    ReplaceText(&fLabel, label);
    Invalidate();
}

void BControl::SetValue(int32 value) {
    if (value == fValue) return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled) {
    if (enabled == fEnabled) return;
    fEnabled = enabled;
    Invalidate();
}

status_t BControl::Invoke(BMessage* message) {
    if (!fEnabled) return B_NOT_ALLOWED;
    if (message == NULL) message = Message();
    if (message == NULL) return B_BAD_VALUE;
    // The stamps go into a copy; added to the stored message, they would pile up with each
    // invocation.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    return BInvoker::Invoke(&copy);
}
