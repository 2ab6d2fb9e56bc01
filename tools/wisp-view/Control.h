// The control command: shows the control area of the namespace and changes its masks while a
// viewer runs; applications use a change from their next trace call on.
#ifndef WISP_VIEW_CONTROL_H
#define WISP_VIEW_CONTROL_H

#include "Options.h"

namespace wisp_view {

// --status, --set, --on, --off. The result is the exit status.
int RunControl(const ViewerOptions& options);

}  // namespace wisp_view

#endif  // WISP_VIEW_CONTROL_H
