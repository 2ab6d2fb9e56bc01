// BControl: a view that the user sets to a value (on or off, a position, a colour) and that
// sends its invocation message when that happens. It is a view and an invoker at once.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <Message.h>
#include <View.h>

class BMessage;

// The two values of a control that is either on or off.
enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

class BControl : public BView, public BInvoker {
public:
    // Takes ownership of message. A new control is enabled, with the value B_CONTROL_OFF.
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    virtual ~BControl();

    // A control without a target of its own sends to its window.
    virtual void AttachedToWindow();

    // A copy of the label; NULL when the control has none.
    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel; }
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    // Sends a copy of message (or, when NULL, of the control's own) with "when" (the time in
    // microseconds) and "source" (the control) added. A disabled control sends nothing and
    // answers B_NOT_ALLOWED.
    virtual status_t Invoke(BMessage* message = NULL);

private:
    char* fLabel;
    int32 fValue;
    bool fEnabled;
};

#endif  // _CONTROL_H
