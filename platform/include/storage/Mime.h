// Constants of the platform's file types.
#ifndef _MIME_H
#define _MIME_H

#include <StorageDefs.h>

// What an application is preferred for; the platform knows one verb.
enum app_verb { B_OPEN = 0 };

enum icon_size : int32 { B_LARGE_ICON = 32, B_MINI_ICON = 16 };

#endif  // _MIME_H
