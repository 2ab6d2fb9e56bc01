// The mail daemon's settings: how new mail is announced and the POP account.
#ifndef _E_MAIL_H
#define _E_MAIL_H

#include <MailDefs.h>
#include <SupportDefs.h>

struct mail_notification {
    bool alert;
    bool beep;
};

struct mail_pop_account {
    char pop_name[32];
    char pop_password[32];
    char pop_host[64];
    char real_name[128];
    char reply_to[128];
    int32 days;
    int32 interval;
    int32 begin_time;
    int32 end_time;
};

#endif  // _E_MAIL_H
