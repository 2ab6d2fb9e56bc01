// The platform status code for a Linux errno value; every storage class reports failures
// through it so that a status names the real cause.
#ifndef WISP_PLATFORM_ERRNO_STATUS_H
#define WISP_PLATFORM_ERRNO_STATUS_H

#include <SupportDefs.h>

namespace wisp_storage {

// The status for an errno value; 0 gives B_OK, an unknown value B_ERROR.
status_t StatusFromErrno(int error);

// The status for the current errno.
status_t LastErrorStatus();

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_ERRNO_STATUS_H
