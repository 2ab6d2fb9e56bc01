// What the traced application and the viewer share: the layout of the control area, the trace
// record, and the names and codes of the trace message.
//
//   control area "Wisp Data Exchange", 4096 bytes, host byte order
//   +0    int32   refCount   1 at creation, +1 per application that maps it
//   +4    int32   port       the viewer's port; negative: nobody listens
//   +8    uint32  masks[100] event mask of each category
//   +408  ...     unused up to 4096
//
//   trace message (a flattened BMessage, what 0), written to the port with the code 'objt':
//   "P" B_RAW_TYPE  32 bytes: the FingerPrint below
//   "F" string      source file
//   "M" string      method
//   "D" string      description      (a method entry adds "X" before "D")
//   "X" string      detail text
#ifndef WISP_PROTOCOL_H
#define WISP_PROTOCOL_H

#include <stddef.h>
#include <stdint.h>

#include <atomic>

namespace wisp {

constexpr const char* kAreaName = "Wisp Data Exchange";
constexpr size_t kAreaSize = 4096;
constexpr int kCategoryCount = 100;
constexpr int32_t kNoPort = -1;
constexpr int32_t kTraceMessageCode = 0x6F626A74;  // 'objt'
constexpr uint32_t kMethodEntryEvent = 64;
constexpr uint32_t kMethodExitEvent = 128;
// The category whose mask word also selects the properties of a view dump.
constexpr int kViewSelectionCategory = 40;

constexpr const char* kRecordField = "P";
constexpr const char* kFileField = "F";
constexpr const char* kMethodField = "M";
constexpr const char* kDescriptionField = "D";
constexpr const char* kDetailsField = "X";

// The control block at the start of the area. The words are atomics only so that racing
// readers and writers in one process are well defined; every access on the trace path is a
// relaxed load, which compiles to a plain load.
struct ControlBlock {
    std::atomic<int32_t> refCount;
    std::atomic<int32_t> port;
    std::atomic<uint32_t> masks[kCategoryCount];
};
static_assert(sizeof(std::atomic<int32_t>) == 4 && std::atomic<int32_t>::is_always_lock_free);
static_assert(sizeof(ControlBlock) == 408);
static_assert(offsetof(ControlBlock, port) == 4);
static_assert(offsetof(ControlBlock, masks) == 8);

// The 32-byte trace record, field "P".
struct FingerPrint {
    int32_t category;
    uint32_t event;
    int32_t thread;
    int32_t team;
    int64_t time;  // wall clock, microseconds
    uint32_t line;
    int32_t sequence;
};
static_assert(sizeof(FingerPrint) == 32);
static_assert(offsetof(FingerPrint, event) == 4);
static_assert(offsetof(FingerPrint, thread) == 8);
static_assert(offsetof(FingerPrint, team) == 12);
static_assert(offsetof(FingerPrint, time) == 16);
static_assert(offsetof(FingerPrint, line) == 24);
static_assert(offsetof(FingerPrint, sequence) == 28);

// Fills a newly created area: nobody listens, every category off, one user.
inline void InitializeControlBlock(ControlBlock* block) {
    block->port.store(kNoPort, std::memory_order_relaxed);
    for (auto& mask : block->masks) mask.store(0, std::memory_order_relaxed);
    block->refCount.store(1, std::memory_order_release);
}

}  // namespace wisp

#endif  // WISP_PROTOCOL_H
