// The viewer: listens on its port until it is stopped or the command it runs ends.
#ifndef WISP_VIEW_VIEWER_H
#define WISP_VIEW_VIEWER_H

#include "Options.h"

namespace wisp_view {

// Runs the viewer; the result is the process's exit status: the command's when one runs,
// otherwise 0, or 1 when the viewer could not do its work.
int RunViewer(const ViewerOptions& options);

}  // namespace wisp_view

#endif  // WISP_VIEW_VIEWER_H
