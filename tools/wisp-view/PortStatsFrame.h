// The port's counters as the last frame of a recording (FrameKind::kPortStats), so that a
// replay's summary is the live one.
#ifndef WISP_VIEW_PORT_STATS_FRAME_H
#define WISP_VIEW_PORT_STATS_FRAME_H

#include <string>

#include "Summary.h"
#include "core/Frame.h"

namespace wisp_view {

// The frame's bytes for the figures.
std::string PortStatsBytes(const PortFigures& port);
// False for bytes that are no such frame.
bool ReadPortStatsFrame(const Frame& frame, PortFigures* port);

}  // namespace wisp_view

#endif  // WISP_VIEW_PORT_STATS_FRAME_H
