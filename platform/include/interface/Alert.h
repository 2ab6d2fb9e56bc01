// BAlert and the kinds and button spacings of alerts.
#ifndef _ALERT_H
#define _ALERT_H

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

class BAlert {
public:
    BAlert() {}
    virtual ~BAlert() {}
};

#endif  // _ALERT_H
