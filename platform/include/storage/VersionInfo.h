// version_info: the version record of an application file.
#ifndef _VERSION_INFO_H
#define _VERSION_INFO_H

#include <SupportDefs.h>

// Values of version_info::variety.
enum {
    B_DEVELOPMENT_VERSION = 0,
    B_ALPHA_VERSION,
    B_BETA_VERSION,
    B_GAMMA_VERSION,
    B_GOLDEN_MASTER_VERSION,
    B_FINAL_VERSION
};

struct version_info {
    uint32 major;
    uint32 middle;
    uint32 minor;
    uint32 variety;
    uint32 internal;
    char short_info[64];
    char long_info[256];
};

// Which of an application's two version records: its own, or the system's it was made for.
enum version_kind : int32 { B_APP_VERSION_KIND = 0, B_SYSTEM_VERSION_KIND = 1 };

#endif  // _VERSION_INFO_H
