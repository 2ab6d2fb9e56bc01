// What this platform layer's ports offer beyond the kernel kit's calls.
//
// A port made by create_port is a ring of messages in a shared memory object of the user
// (mode 0600), which writers fill without a system call, and also a socket, through which the
// writers that cannot use the ring send (one that finds a foreign object under the ring's
// name, or a port made without a ring). Both arrive through read_port_etc.
#ifndef _WISP_PORTS_H
#define _WISP_PORTS_H

#include <OS.h>
#include <stddef.h>

typedef struct wisp_port_stats {
    // Messages that writers found no room for in the ring.
    int64 dropped;
    // Messages whose writer reserved room and never published them (it died, or stopped for
    // longer than a second): the reader stepped over them unread.
    int64 abandoned;
    // Times the reader found a reservation unpublished and began to wait for it (up to a
    // second, then it is taken for dead): reservations found while one wait runs join it.
    int64 waits;
    // True when the port has a ring; false for a socket alone.
    bool has_ring;
    // The ring's lanes: a writing thread keeps to one of them, and a message must fit in one.
    int32 lanes;
    // The largest message the ring takes (a lane's bytes less 16); 0 without a ring.
    size_t largest_message;
} wisp_port_stats;

// The counters of a port of this team.
status_t wisp_get_port_stats(port_id port, wisp_port_stats* stats);

// A port with its socket and no ring, as a reader built before the ring made them: for tests
// and benchmarks of the socket way.
port_id wisp_create_socket_port(int32 capacity, const char* name);

// For tests of the reader: reserves room for a message of `size` bytes in the port's ring and
// leaves it unpublished, as a writer that dies at that moment does. B_OK when reserved.
status_t wisp_reserve_port_message(port_id port, int32 code, size_t size);

typedef struct wisp_port_piece {
    const void* data;
    size_t size;
} wisp_port_piece;

// The most pieces wisp_write_port_pieces takes.
#define WISP_PORT_MAX_PIECES 32

// write_port_etc of the concatenation of the pieces, without building it: on the ring path the
// pieces are copied straight into the reserved cells; no lock, no allocation, async-signal-safe
// once the team has written to the port before. The socket path sends them with one sendmsg
// (iovec). Same results as write_port_etc; B_BAD_VALUE for more than WISP_PORT_MAX_PIECES.
status_t wisp_write_port_pieces(port_id port, int32 code, const wisp_port_piece* pieces,
                                int32 count, uint32 flags, bigtime_t timeout);

// real_time_clock_usecs(), and in *stamp the value of the machine's counter that the time was
// read from: the ring's order stamp of a message written now (0 where there is none).
bigtime_t wisp_real_time_clock_stamped(uint64* stamp);

// wisp_write_port_pieces with the ring's order stamp that wisp_real_time_clock_stamped gave,
// so that a caller that has read the clock does not pay for a second read; 0 takes one now.
status_t wisp_write_port_pieces_stamped(port_id port, int32 code, const wisp_port_piece* pieces,
                                        int32 count, uint32 flags, bigtime_t timeout, uint64 stamp);

// A port whose ring holds about ringBytes of messages: a power of two from 64 KiB to 256 MiB
// (rounded up, clamped to those bounds); 0 gives the size create_port chooses.
port_id wisp_create_port_sized(int32 capacity, const char* name, size_t ringBytes);

typedef struct wisp_team_drops {
    team_id team;
    int64 dropped;
} wisp_team_drops;

// The messages that writers of each team did not deliver into the port's ring (no room, too
// large, the port closed, or taken for dead by the reader while they wrote), as counted by the
// writers themselves, one entry per team (in no particular order). Sets *count to the number
// of teams and fills at most `capacity` entries. Drops of teams beyond the ring's table
// (128 entries, one per team and lane it writes into) come as one entry of team -1. B_OK with
// *count 0 for a port without a ring; B_BAD_PORT_ID for a port this team did not create.
status_t wisp_get_port_team_drops(port_id port, wisp_team_drops* out, int32 capacity, int32* count);

// One message in the buffer of wisp_read_port_messages: its code and its size, then its bytes,
// then padding to the next multiple of 8 bytes, where the next record begins.
typedef struct wisp_port_record {
    int32 code;
    uint32 size;
} wisp_port_record;

// read_port_etc of the messages that are there, as many as fit: waits for the first as
// read_port_etc does (same flags, timeout and errors), then takes those that follow without
// waiting (no further one once about 256 KiB are filled), each as a wisp_port_record and its
// bytes. Returns the bytes used and sets *count
// to the messages. A message that does not fit is left for the next call, unless it is the
// first: then its bytes are cut at the buffer's end (its record still says its whole size), so
// a record of size s is cut when fewer than s bytes of the buffer follow it. On a ring port
// one call costs about what one message of read_port_etc does; a port without a ring gives
// one message per call. The buffer must hold at least a record (B_BAD_VALUE).
ssize_t wisp_read_port_messages(port_id port, void* buffer, size_t bufferSize, int32* count,
                                uint32 flags, bigtime_t timeout);

// Why a port has no ring although one was asked for: a text that says what failed, where and
// how much it needed (for example a full /dev/shm). B_OK with the text; B_ENTRY_NOT_FOUND when
// the port has its ring (or was made without one on purpose).
status_t wisp_get_port_ring_problem(port_id port, char* text, size_t textSize);

#endif  // _WISP_PORTS_H
