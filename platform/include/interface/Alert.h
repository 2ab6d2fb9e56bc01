// BAlert and the kinds and button spacings of alerts.
#ifndef _ALERT_H
#define _ALERT_H

#include <InterfaceEnums.h>
#include <Window.h>

enum alert_type {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT
};

enum button_spacing {
    B_EVEN_SPACING = 0,
    B_OFFSET_SPACING
};

// A modal window with a text and up to three buttons. The library names it in its traces
// only: this layer keeps the window and nothing of the alert's own.
class BAlert : public BWindow {
public:
    BAlert() : BAlert("", NULL, NULL) {}
    BAlert(const char* title, const char* text, const char* button0Label,
           const char* button1Label = NULL, const char* button2Label = NULL,
           button_width widthStyle = B_WIDTH_AS_USUAL, alert_type type = B_INFO_ALERT)
        : BWindow(BRect(100, 100, 410, 180), title, B_MODAL_WINDOW,
                  B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE) {
        (void)text, (void)button0Label, (void)button1Label, (void)button2Label;
        (void)widthStyle, (void)type;
    }
    virtual ~BAlert() {}
};

#endif  // _ALERT_H
