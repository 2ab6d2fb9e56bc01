// What this platform layer's ports offer beyond the kernel kit's calls.
//
// A port made by create_port is a ring of messages in a shared memory object of the user
// (mode 0600), which writers fill without a system call, and also a socket, through which the
// writers that cannot use the ring send (one that finds a foreign object under the ring's
// name, or a port made without a ring). Both arrive through read_port_etc.
#ifndef _WISP_PORTS_H
#define _WISP_PORTS_H

#include <OS.h>

typedef struct wisp_port_stats {
    // Messages that writers found no room for in the ring.
    int64 dropped;
    // Messages whose writer reserved room and never published them (it died, or stopped for
    // longer than a second): the reader stepped over them unread.
    int64 abandoned;
    // True when the port has a ring; false for a socket alone.
    bool has_ring;
} wisp_port_stats;

// The counters of a port of this team.
status_t wisp_get_port_stats(port_id port, wisp_port_stats* stats);

// A port with its socket and no ring, as a reader built before the ring made them: for tests
// and benchmarks of the socket way.
port_id wisp_create_socket_port(int32 capacity, const char* name);

// For tests of the reader: reserves room for a message of `size` bytes in the port's ring and
// leaves it unpublished, as a writer that dies at that moment does. B_OK when reserved.
status_t wisp_reserve_port_message(port_id port, int32 code, size_t size);

#endif  // _WISP_PORTS_H
