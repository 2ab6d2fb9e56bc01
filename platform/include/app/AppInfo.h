// app_info: what the roster knows about a running application, and its launch flags.
#ifndef _APP_INFO_H
#define _APP_INFO_H

#include <Entry.h>
#include <SupportDefs.h>

#ifndef B_MIME_TYPE_LENGTH
#define B_MIME_TYPE_LENGTH 241
#endif

// The launch kind is flags & B_LAUNCH_MASK; the other bits stand alone.
enum {
    B_SINGLE_LAUNCH = 0x0,
    B_MULTIPLE_LAUNCH = 0x1,
    B_EXCLUSIVE_LAUNCH = 0x2,
    B_LAUNCH_MASK = 0x3,
    B_BACKGROUND_APP = 0x4,
    B_ARGV_ONLY = 0x8
};

struct app_info {
    app_info() : thread(-1), team(-1), port(-1), flags(0) { signature[0] = '\0'; }

    int32 thread;
    int32 team;
    int32 port;
    uint32 flags;
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH];
};

#endif  // _APP_INFO_H
