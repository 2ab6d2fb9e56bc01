// The shared memory objects behind the rings of the ports: "/<stem>#port-<id>" (the stem of
// the user and namespace, see Namespace.h; '#' never occurs in a stem, so no area's object can
// have such a name). Mode 0600, the user's own; anything else under the name is refused.
#ifndef PLATFORM_KERNEL_PORT_RING_OBJECT_H
#define PLATFORM_KERNEL_PORT_RING_OBJECT_H

#include <OS.h>

#include <string>

namespace wisp_kernel {

std::string RingObjectName(port_id port);

class Ring;

// Creates the ring of a new port (exclusively), reserves its backing store and maps it: B_OK
// and *ring, or the status with the errno behind it in *error (ENOSPC: the file system could
// not hold *size bytes). *size is the object's size either way.
status_t CreateRingObject(port_id port, team_id reader, uint32 cellCount, Ring* ring, size_t* size,
                          int* error);

// Maps the ring of a port for writing and checks it. B_ENTRY_NOT_FOUND: the port has no ring
// (a port made by a reader without one, or no port at all). B_PERMISSION_DENIED, B_BAD_VALUE:
// an object that is not a ring of ours. B_NO_MEMORY: pages that can no longer be backed.
status_t OpenRingObject(port_id port, Ring* ring, size_t* size);

void RemoveRingObject(port_id port);

// Removes the objects of rings whose reader is gone without deleting its port (it crashed),
// in every namespace of the user: their sockets no longer accept. With `all`, every ring
// object of the current namespace goes instead.
void RemoveOrphanedRingObjects(bool all);

// Whether the port's reader still listens on its socket; false when it is gone.
bool PortReaderListens(port_id port);

}  // namespace wisp_kernel

#endif  // PLATFORM_KERNEL_PORT_RING_OBJECT_H
