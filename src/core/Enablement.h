// The enablement test as the library makes it itself: through a hidden pointer of its own
// rather than through CAM.
//
// CAM is exported data that applications read inline, so their executables hold a copy of it
// (a copy relocation) and the dynamic linker points every reference, the library's too, at
// that copy: inside the library CAM is reachable only through the global offset table, and it
// could be interposed. The mirror below is the library's alone: one PC-relative load.
#ifndef WISP_CORE_ENABLEMENT_H
#define WISP_CORE_ENABLEMENT_H

#include <wisp/Trace.h>

#include <atomic>

namespace wisp {

// The block CAM.data points at, stored with it by CAM's constructor and destructor; "nobody
// listens" before, after and without a mapping.
extern std::atomic<const ControlBlock*> gControlBlock __attribute__((visibility("hidden")));

inline const ControlBlock* CurrentBlock() { return gControlBlock.load(std::memory_order_relaxed); }

// The same answer as IsWantedIn, in the order of the assembly fronts (core/TraceFront.S): the
// mask before the port, since the block of "no viewer" has every mask clear and a viewer
// usually wants few events, so the usual cases end after the mask.
inline bool IsWanted(WispCategory category, WispEvent event) {
    if (__builtin_expect(static_cast<uint32_t>(category) >= static_cast<uint32_t>(kCategoryCount),
                         0))
        return false;
    const ControlBlock* block = CurrentBlock();
    if (__builtin_expect((block->masks[category].load(std::memory_order_relaxed) & event) == 0, 1))
        return false;
    return block->port.load(std::memory_order_relaxed) >= 0;
}

// The viewer's port, read again when a trace is written: the viewer may have left since the
// enablement test.
inline int32_t CurrentPort() { return CurrentBlock()->port.load(std::memory_order_relaxed); }

}  // namespace wisp

#endif  // WISP_CORE_ENABLEMENT_H
