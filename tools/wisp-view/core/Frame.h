// One unit of what the viewer reads: a message off the port, a line of the command's output,
// or the port's counters at the end. Frames are what a recording holds, in this order.
#ifndef WISP_VIEW_FRAME_H
#define WISP_VIEW_FRAME_H

#include <stddef.h>
#include <stdint.h>

namespace wisp_view {

// The values are those of the recording format (docs/recording-format.md).
enum class FrameKind : uint16_t {
    kPortMessage = 1,  // code: the port message's code; bytes: the message as it came
    kStdout = 2,       // code: the command's process id; bytes: one line, without its end
    kStderr = 3,
    kPortStats = 4,  // bytes: PortStatsFrame, then a TeamDropsEntry per team
};

struct Frame {
    FrameKind kind;
    bool cut;  // the port read may have lost the message's end
    int32_t code;
    int64_t time;  // when the viewer received it: wall clock, microseconds
    const char* data;
    size_t size;
};

// The payload of a kPortStats frame: the port's counters...
struct PortStatsFrame {
    int64_t dropped;
    int64_t abandoned;
    uint32_t flags;  // kHasTeamDrops: the entries below are the port's count per team
    uint32_t teams;  // the entries that follow
};
static_assert(sizeof(PortStatsFrame) == 24);
constexpr uint32_t kHasTeamDrops = 1;
// ...then what each team's writers counted as not delivered into the port's ring.
struct TeamDropsEntry {
    int32_t team;
    int32_t reserved;  // 0
    int64_t dropped;
};
static_assert(sizeof(TeamDropsEntry) == 16);

}  // namespace wisp_view

#endif  // WISP_VIEW_FRAME_H
