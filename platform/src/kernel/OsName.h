// Copying a name into the fixed-size name field of the kernel's info structures.
#ifndef PLATFORM_KERNEL_OS_NAME_H
#define PLATFORM_KERNEL_OS_NAME_H

#include <OS.h>

#include <string.h>

namespace wisp_kernel {

// Copies at most B_OS_NAME_LENGTH - 1 bytes of the name and terminates it.
inline void CopyOsName(char (&field)[B_OS_NAME_LENGTH], const char* name) {
    size_t length = strnlen(name, B_OS_NAME_LENGTH - 1);
    memcpy(field, name, length);
    field[length] = '\0';
}

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_OS_NAME_H
