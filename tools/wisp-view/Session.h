// The viewer's side of the control area: its port, the masks it sets on start, and the port
// word it restores on the way out.
#ifndef WISP_VIEW_SESSION_H
#define WISP_VIEW_SESSION_H

#include <OS.h>
#include <stddef.h>

#include <string>

#include "ControlArea.h"
#include "Options.h"

namespace wisp_view {

class ViewerSession {
public:
    ViewerSession() = default;
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    // Maps the area, opens the port, sets the masks, and only then writes the port id into the
    // area, so that the first trace an application sends already obeys the masks. On failure
    // the error text says what could not be done.
    // ringBytes: the size of the port's ring, 0 for the platform's default.
    status_t Open(const MaskTable& masks, size_t ringBytes, std::string* error);

    // Writes -1 to the port word, when it still holds this viewer's port: a viewer started
    // since has taken the word over and keeps it. Traces that were already on their way stay
    // on the port to be read.
    void Withdraw();

    // Withdraws and deletes the port.
    void Close();

    port_id Port() const { return fPort; }
    // The port word as the control area holds it now: another viewer may have taken it over.
    int32 PortWord() const;
    // The port word found on start, -1 when nobody listened.
    int32 PreviousPort() const { return fPreviousPort; }

private:
    ControlArea fArea;
    port_id fPort = -1;
    int32 fPreviousPort = -1;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_SESSION_H
