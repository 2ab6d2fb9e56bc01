// Opening the files the viewer writes (its output, the timeline, a recording) so that another
// user can neither read them nor make the viewer write elsewhere.
#ifndef WISP_VIEW_PRIVATE_FILE_H
#define WISP_VIEW_PRIVATE_FILE_H

#include <string>

namespace wisp_view {

// Opens path for writing and empties it; a new file is created with mode 0600. A symbolic
// link is followed only when it belongs to the user, and a regular file of another user is
// refused untouched (a shared directory such as /tmp is where one would be planted). Devices
// and pipes (/dev/null, a FIFO) are written as they are. Returns the descriptor, or -1 with an
// error text that names the path and, for a refusal, its owner.
int OpenPrivateFile(const std::string& path, std::string* error);

}  // namespace wisp_view

#endif  // WISP_VIEW_PRIVATE_FILE_H
