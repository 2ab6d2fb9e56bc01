// The platform status for a Linux errno value met by the kernel calls.
#ifndef PLATFORM_KERNEL_ERRNO_STATUS_H
#define PLATFORM_KERNEL_ERRNO_STATUS_H

#include <SupportDefs.h>

namespace wisp_kernel {

// The status that stands for the errno value (B_ERROR for one without a counterpart).
status_t StatusFromErrno(int error);

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_ERRNO_STATUS_H
