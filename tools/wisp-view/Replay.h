// --replay FILE: a recording shown through the same outputs as a live port.
#ifndef WISP_VIEW_REPLAY_H
#define WISP_VIEW_REPLAY_H

#include "Options.h"

namespace wisp_view {

// The exit status: 0 when the recording was read (also when it is cut: that is said on
// standard error), 1 when it is no recording or an output failed.
int RunReplay(const ViewerOptions& options);

}  // namespace wisp_view

#endif  // WISP_VIEW_REPLAY_H
