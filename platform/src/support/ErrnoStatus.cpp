// One table from Linux errno values to the platform's status codes.
#include "support/ErrnoStatus.h"

#include <errno.h>

namespace wisp_platform {
namespace {

struct ErrnoStatusRow {
    int error;
    status_t status;
};

// The platform numbers its POSIX codes from B_POSIX_ERROR_BASE + 1 in this order: E2BIG,
// ECHILD, EDEADLK, EFBIG, EMLINK, ENFILE, ENODEV, ENOLCK, ENOSYS, ENOTTY, ENXIO, ESPIPE, ESRCH,
// EFPOS, ESIGPARM, EDOM, ERANGE, EPROTOTYPE, ... ENOTSOCK (Linux has no EFPOS or ESIGPARM).
constexpr status_t Posix(int index) { return B_POSIX_ERROR_BASE + index; }

constexpr ErrnoStatusRow kErrnoStatus[] = {
    {ENOMEM, B_NO_MEMORY},
    {EIO, B_IO_ERROR},
    {EACCES, B_PERMISSION_DENIED},
    {EINVAL, B_BAD_VALUE},
    {ETIMEDOUT, B_TIMED_OUT},
    {EINTR, B_INTERRUPTED},
    {EAGAIN, B_WOULD_BLOCK},
    {ECANCELED, B_CANCELED},
    {EBUSY, B_BUSY},
    {EPERM, B_NOT_ALLOWED},
    {EBADF, B_FILE_ERROR},
    {EEXIST, B_FILE_EXISTS},
    {ENOENT, B_ENTRY_NOT_FOUND},
    // A missing extended attribute: an attribute is an entry of its node.
    {ENODATA, B_ENTRY_NOT_FOUND},
    {ENAMETOOLONG, B_NAME_TOO_LONG},
    {ENOTDIR, B_NOT_A_DIRECTORY},
    {ENOTEMPTY, B_DIRECTORY_NOT_EMPTY},
    {ENOSPC, B_DEVICE_FULL},
    {EDQUOT, B_DEVICE_FULL},
    {EROFS, B_READ_ONLY_DEVICE},
    {EISDIR, B_IS_A_DIRECTORY},
    {EMFILE, B_NO_MORE_FDS},
    {EXDEV, B_CROSS_DEVICE_LINK},
    {ELOOP, B_LINK_LIMIT},
    {EPIPE, B_BUSTED_PIPE},
    {ENOTSUP, B_UNSUPPORTED},
    {E2BIG, Posix(1)},
    {ECHILD, Posix(2)},
    {EDEADLK, Posix(3)},
    {EFBIG, Posix(4)},
    {EMLINK, Posix(5)},
    {ENFILE, Posix(6)},
    {ENODEV, Posix(7)},
    {ENOLCK, Posix(8)},
    {ENOSYS, Posix(9)},
    {ENOTTY, Posix(10)},
    {ENXIO, Posix(11)},
    {ESPIPE, Posix(12)},
    {ESRCH, Posix(13)},
    {EDOM, Posix(16)},
    {ERANGE, Posix(17)},
    {EPROTOTYPE, Posix(18)},
    {EPROTONOSUPPORT, Posix(19)},
    {EPFNOSUPPORT, Posix(20)},
    {EAFNOSUPPORT, Posix(21)},
    {EADDRINUSE, Posix(22)},
    {EADDRNOTAVAIL, Posix(23)},
    {ENETDOWN, Posix(24)},
    {ENETUNREACH, Posix(25)},
    {ENETRESET, Posix(26)},
    {ECONNABORTED, Posix(27)},
    {ECONNRESET, Posix(28)},
    {EISCONN, Posix(29)},
    {ENOTCONN, Posix(30)},
    {ESHUTDOWN, Posix(31)},
    {ECONNREFUSED, Posix(32)},
    {EHOSTUNREACH, Posix(33)},
    {ENOPROTOOPT, Posix(34)},
    {ENOBUFS, Posix(35)},
    {EINPROGRESS, Posix(36)},
    {EALREADY, Posix(37)},
    {EILSEQ, Posix(38)},
    {ENOMSG, Posix(39)},
    {ESTALE, Posix(40)},
    {EOVERFLOW, Posix(41)},
    {EMSGSIZE, Posix(42)},
    // EOPNOTSUPP (43) is ENOTSUP on Linux, B_UNSUPPORTED above.
    {ENOTSOCK, Posix(44)},
};

}  // namespace

status_t StatusFromErrno(int error) {
    if (error == 0) return B_OK;
    for (const ErrnoStatusRow& row : kErrnoStatus) {
        if (row.error == error) return row.status;
    }
    return B_ERROR;
}

status_t LastErrorStatus() { return StatusFromErrno(errno); }

}  // namespace wisp_platform
