// Writing one port message given as pieces, until the platform's ports offer it themselves.
#ifndef WISP_CORE_PORT_PIECES_H
#define WISP_CORE_PORT_PIECES_H

#include <OS.h>
#include <stddef.h>

typedef struct wisp_port_piece {
    const void* data;
    size_t size;
} wisp_port_piece;

// write_port_etc of the concatenation of the pieces.
__attribute__((visibility("hidden"))) status_t wisp_write_port_pieces(port_id port, int32 code,
                                                                      const wisp_port_piece* pieces,
                                                                      int32 count, uint32 flags,
                                                                      bigtime_t timeout);

#endif  // WISP_CORE_PORT_PIECES_H
