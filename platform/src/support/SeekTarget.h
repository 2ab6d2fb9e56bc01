// The position a Seek call asks for, shared by the memory-backed streams.
#ifndef WISP_PLATFORM_SEEK_TARGET_H
#define WISP_PLATFORM_SEEK_TARGET_H

#include <stdio.h>
#include <sys/types.h>

#include <SupportDefs.h>

namespace wisp_support {

// offset from the start, the current position or the end by seekMode; -1 for an unknown mode
// or a position before the start.
inline off_t SeekTarget(off_t offset, uint32 seekMode, off_t current, off_t end) {
    off_t base = 0;
    switch (seekMode) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = current; break;
        case SEEK_END: base = end; break;
        default: return -1;
    }
    return (offset < 0 && -offset > base) ? -1 : base + offset;
}

}  // namespace wisp_support

#endif  // WISP_PLATFORM_SEEK_TARGET_H
