// version_info: the version record of an application or of the system it was built for.
#ifndef _VERSION_INFO_H
#define _VERSION_INFO_H

#include <SupportDefs.h>

struct version_info {
    uint32 major;
    uint32 middle;
    uint32 minor;
    uint32 variety;
    uint32 internal;
    char short_info[64];
    char long_info[256];
};

enum version_kind { B_APP_VERSION_KIND = 0, B_SYSTEM_VERSION_KIND = 1 };

#endif  // _VERSION_INFO_H
