// Writing a recording.
#include "sinks/RecordWriter.h"

#include <OS.h>
#include <WispNamespace.h>
#include <string.h>
#include <unistd.h>

#include "PortStatsFrame.h"
#include "Summary.h"
#include "core/RecordingFormat.h"

namespace wisp_view {

namespace {
// Texts longer than this are cut: the header stores their lengths in 16 bits.
constexpr size_t kMaxHeaderText = 4096;

// Takes raw bytes, zeros included. The headers below are written as they lie in memory, so
// changing a field's type or order in them changes the recording's format.
void AppendBytes(std::string& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
}
}  // namespace

RecordingOrigin RecordingOrigin::Now() {
    RecordingOrigin origin;
    origin.nameSpace = wisp_namespace();
    // The last byte is kept out of the call and stays zero, so a host name that was cut is still
    // terminated. On failure the name is empty.
    char host[256] = "";
    if (gethostname(host, sizeof(host) - 1) != 0) host[0] = '\0';
    origin.host = host;
    // The two clocks are read back to back, so their difference converts a monotonic time into
    // real time.
    origin.startRealTime = real_time_clock_usecs();
    origin.startMonotonic = system_time();
    return origin;
}

void AppendRecordingHeader(std::string& out, const RecordingOrigin& origin) {
    // Cut before the lengths are taken, so that the header describes the bytes that really follow.
    std::string nameSpace = origin.nameSpace.substr(0, kMaxHeaderText);
    std::string host = origin.host.substr(0, kMaxHeaderText);
    RecordingHeader header = {};
    memcpy(header.magic, kRecordingMagic, sizeof(header.magic));
    header.version = kRecordingVersion;
    // Counts the struct and both texts: with texts of 4 and 6 bytes it is sizeof(header) + 10,
    // where the first frame starts.
    header.headerSize = static_cast<uint32_t>(sizeof(header) + nameSpace.size() + host.size());
    header.startRealTime = origin.startRealTime;
    header.startMonotonic = origin.startMonotonic;
    header.clock = 0;
    header.nameSpaceLength = static_cast<uint16_t>(nameSpace.size());
    header.hostLength = static_cast<uint16_t>(host.size());
    AppendBytes(out, &header, sizeof(header));
    out += nameSpace;
    out += host;
}

// The header's size field counts the payload alone, which follows it directly without padding.
void AppendFrame(std::string& out, const Frame& frame) {
    FrameHeader header{kFrameMarker,
                       static_cast<uint16_t>(frame.kind),
                       static_cast<uint16_t>(frame.cut ? kFrameCut : 0),
                       frame.code,
                       static_cast<uint32_t>(frame.size),
                       frame.time};
    AppendBytes(out, &header, sizeof(header));
    AppendBytes(out, frame.data, frame.size);
}

// The header must be the first thing in the output, and is flushed before any frame arrives.
RecordWriter::RecordWriter(OutputFile& output, const RecordingOrigin& origin) : fOutput(output) {
    AppendRecordingHeader(fOutput.Buffer(), origin);
    fOutput.Flush();
}

void RecordWriter::WriteFrame(const Frame& frame) {
    // Remembered so that WriteSummary does not add a second set of port figures after a replayed
    // one.
    if (frame.kind == FrameKind::kPortStats) fReplayedStats = true;
    AppendFrame(fOutput.Buffer(), frame);
    fOutput.Commit();
}

void RecordWriter::WriteSummary(const SummaryFigures& figures) {
    if (!figures.hasPort || fReplayedStats) return;
    std::string bytes = PortStatsBytes(figures.port);
    // The frame only points into this string, which must live until AppendFrame has copied it.
    Frame frame{FrameKind::kPortStats,   false,        0,
                real_time_clock_usecs(), bytes.data(), bytes.size()};
    AppendFrame(fOutput.Buffer(), frame);
}

}  // namespace wisp_view
