// The Linux calls behind BStatable's setters.
#include "StatChange.h"

#include <fcntl.h>
#include <unistd.h>

#include <Statable.h>

#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;

namespace wisp_storage {

// Applies the chosen stat fields in up to three system calls: owner and group, then mode, then
// times. The mode comes after the owner because Linux may clear the set-user-ID and set-group-ID
// bits on a change of owner. The first failure ends the work, and changes already made stay.
status_t ApplyStat(const char* path, bool followLink, const struct stat& st, uint32 what) {
    const int flags = followLink ? 0 : AT_SYMLINK_NOFOLLOW;
    if ((what & (B_STAT_UID | B_STAT_GID)) != 0) {
        // An id of -1 tells the kernel to leave that one unchanged.
        const uid_t owner = (what & B_STAT_UID) ? st.st_uid : static_cast<uid_t>(-1);
        const gid_t group = (what & B_STAT_GID) ? st.st_gid : static_cast<gid_t>(-1);
        if (fchownat(AT_FDCWD, path, owner, group, flags) != 0) return LastErrorStatus();
    }
    if ((what & B_STAT_MODE) != 0 && fchmodat(AT_FDCWD, path, st.st_mode & 07777, flags) != 0) {
        return LastErrorStatus();
    }
    if ((what & (B_STAT_ACCESS_TIME | B_STAT_MODIFICATION_TIME)) != 0) {
        struct timespec times[2];
        times[0].tv_sec = st.st_atime;
        // UTIME_OMIT keeps the existing time and ignores tv_sec.
        times[0].tv_nsec = (what & B_STAT_ACCESS_TIME) ? 0 : UTIME_OMIT;
        times[1].tv_sec = st.st_mtime;
        times[1].tv_nsec = (what & B_STAT_MODIFICATION_TIME) ? 0 : UTIME_OMIT;
        if (utimensat(AT_FDCWD, path, times, flags) != 0) return LastErrorStatus();
    }
    return B_OK;
}

}  // namespace wisp_storage
