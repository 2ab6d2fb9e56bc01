// Translation of the errno values that the kernel calls meet into the platform's codes.
#include "kernel/ErrnoStatus.h"

#include <errno.h>

namespace wisp_kernel {

namespace {
// Pairs each errno value with a platform status in a constant table, which StatusFromErrno scans
// from the top until a row matches.
struct ErrnoStatus {
    int error;
    status_t status;
};

// Several errno values may share a status, as EMFILE and ENFILE do, so the mapping cannot be
// reversed.
constexpr ErrnoStatus kErrnoStatuses[] = {
    {ENOMEM, B_NO_MEMORY},
    {EACCES, B_PERMISSION_DENIED},
    {EPERM, B_PERMISSION_DENIED},
    {EINVAL, B_BAD_VALUE},
    {EAGAIN, B_WOULD_BLOCK},
    {ETIMEDOUT, B_TIMED_OUT},
    {EINTR, B_INTERRUPTED},
    {EBUSY, B_BUSY},
    {EEXIST, B_FILE_EXISTS},
    {ENOENT, B_ENTRY_NOT_FOUND},
    {ENAMETOOLONG, B_NAME_TOO_LONG},
    {ENOTDIR, B_NOT_A_DIRECTORY},
    {EISDIR, B_IS_A_DIRECTORY},
    {ELOOP, B_LINK_LIMIT},
    {EMFILE, B_NO_MORE_FDS},
    {ENFILE, B_NO_MORE_FDS},
    {ENOSPC, B_DEVICE_FULL},
    {EROFS, B_READ_ONLY_DEVICE},
    {EPIPE, B_BUSTED_PIPE},
    {EIO, B_IO_ERROR},
    {ENOSYS, B_UNSUPPORTED},
    {EOPNOTSUPP, B_UNSUPPORTED},
};
}  // namespace

status_t StatusFromErrno(int error) {
    for (const ErrnoStatus& entry : kErrnoStatuses) {
        if (entry.error == error) return entry.status;
    }
    // Zero has no row either and ends here as B_ERROR, not B_OK, so call this only after a
    // failure.
    return B_ERROR;
}

}  // namespace wisp_kernel
