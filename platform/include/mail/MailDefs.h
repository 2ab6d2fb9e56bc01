// mail_flags: the state of an outgoing mail message.
#ifndef _MAIL_DEFS_H
#define _MAIL_DEFS_H

#include <SupportDefs.h>

// A fixed 32-bit underlying type: every 32-bit value is a valid value of the type.
enum mail_flags : uint32 {
    B_MAIL_PENDING = 1,
    B_MAIL_SENT = 2,
    B_MAIL_SAVE = 4
};

#endif  // _MAIL_DEFS_H
