// The platform status code for a Linux errno value; every class of the layer reports failures
// through it so that a status names the real cause.
#ifndef PLATFORM_SUPPORT_ERRNO_STATUS_H
#define PLATFORM_SUPPORT_ERRNO_STATUS_H

#include <SupportDefs.h>

namespace wisp_platform {

// The status for an errno value; 0 gives B_OK, an unknown value B_ERROR.
status_t StatusFromErrno(int error);

// The status for the current errno.
status_t LastErrorStatus();

}  // namespace wisp_platform

#endif  // PLATFORM_SUPPORT_ERRNO_STATUS_H
