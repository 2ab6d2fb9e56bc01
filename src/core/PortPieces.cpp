// A stand-in for the platform's piecewise port write: the pieces are joined in a stack buffer
// (on the heap when they do not fit) and written with write_port_etc.
#include "core/PortPieces.h"

#include <stdlib.h>
#include <string.h>

status_t wisp_write_port_pieces(port_id port, int32 code, const wisp_port_piece* pieces,
                                int32 count, uint32 flags, bigtime_t timeout) {
    size_t size = 0;
    for (int32 i = 0; i < count; i++) size += pieces[i].size;
    char local[4096];
    char* buffer = size <= sizeof(local) ? local : static_cast<char*>(malloc(size));
    if (buffer == nullptr) return B_NO_MEMORY;
    char* at = buffer;
    for (int32 i = 0; i < count; i++) {
        memcpy(at, pieces[i].data, pieces[i].size);
        at += pieces[i].size;
    }
    status_t status = write_port_etc(port, code, buffer, size, flags, timeout);
    if (buffer != local) free(buffer);
    return status;
}
