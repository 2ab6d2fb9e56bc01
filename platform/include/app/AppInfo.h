// app_info: what the roster knows about a running application.
#ifndef _APP_INFO_H
#define _APP_INFO_H

#include <Entry.h>
#include <OS.h>

#ifndef B_MIME_TYPE_LENGTH
#define B_MIME_TYPE_LENGTH 256
#endif

struct app_info {
    app_info();
    ~app_info();

    thread_id thread;
    team_id team;
    port_id port;
    uint32 flags;
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH];
};

#endif  // _APP_INFO_H
