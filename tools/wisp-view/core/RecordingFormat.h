// The layout of a recording (wisp-view --record), documented in docs/recording-format.md.
// Little-endian throughout:
//
//   header   +0   char[8] magic "WISP-REC"
//            +8   uint32  version, 1
//            +12  uint32  header size: 40 + the two texts; the first frame starts there
//            +16  int64   the viewer's start, wall clock (CLOCK_REALTIME), microseconds
//            +24  int64   the viewer's start, monotonic clock (CLOCK_MONOTONIC), microseconds
//            +32  uint32  clock of the frame times: 0 = CLOCK_REALTIME in microseconds
//            +36  uint16  length of the namespace's name ("" for the default namespace)
//            +38  uint16  length of the host name
//            +40  the namespace's name, then the host name, neither terminated
//   frame    +0   uint32  marker 0x4d415246 ("FRAM")
//            +4   uint16  kind (FrameKind)
//            +6   uint16  flags: bit 0, the port read may have cut the message
//            +8   int32   code: the port message's code, or the command's process id
//            +12  uint32  size of the bytes that follow
//            +16  int64   time the viewer received it, in the header's clock
//            +24  the bytes
#ifndef WISP_VIEW_RECORDING_FORMAT_H
#define WISP_VIEW_RECORDING_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace wisp_view {

constexpr char kRecordingMagic[8] = {'W', 'I', 'S', 'P', '-', 'R', 'E', 'C'};
constexpr uint32_t kRecordingVersion = 1;
constexpr uint32_t kFrameMarker = 0x4d415246;
constexpr uint16_t kFrameCut = 1;
// A frame claiming more is garbage: no port message is this large.
constexpr uint32_t kMaxFrameSize = 256u << 20;

struct RecordingHeader {
    char magic[8];
    uint32_t version;
    uint32_t headerSize;
    int64_t startRealTime;
    int64_t startMonotonic;
    uint32_t clock;
    uint16_t nameSpaceLength;
    uint16_t hostLength;
};
static_assert(sizeof(RecordingHeader) == 40);

// The header's facts: the namespace and host, and when the viewer started.
struct RecordingOrigin {
    std::string nameSpace;
    std::string host;
    int64_t startRealTime = 0;
    int64_t startMonotonic = 0;

    // The namespace of WISP_NAMESPACE, this host, now (in sinks/RecordWriter.cpp).
    static RecordingOrigin Now();
};

struct FrameHeader {
    uint32_t marker;
    uint16_t kind;
    uint16_t flags;
    int32_t code;
    uint32_t size;
    int64_t time;
};
static_assert(sizeof(FrameHeader) == 24);

}  // namespace wisp_view

#endif  // WISP_VIEW_RECORDING_FORMAT_H
