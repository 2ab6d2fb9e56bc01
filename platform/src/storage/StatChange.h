// Applies the setters of BStatable (owner, group, permissions, times) to a node by path.
#ifndef WISP_PLATFORM_STAT_CHANGE_H
#define WISP_PLATFORM_STAT_CHANGE_H

#include <sys/stat.h>

#include <SupportDefs.h>

namespace wisp_storage {

// The fields of st named by the B_STAT_* bits of Statable.h in what; with followLink false a
// symbolic link at the end of path is changed itself (Linux cannot change a link's mode:
// B_UNSUPPORTED).
status_t ApplyStat(const char* path, bool followLink, const struct stat& st, uint32 what);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_STAT_CHANGE_H
