// Frames stored back to back in one buffer, handed from the thread that reads the port to the
// one that decodes and writes.
#ifndef WISP_VIEW_MESSAGE_BATCH_H
#define WISP_VIEW_MESSAGE_BATCH_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "core/Frame.h"

namespace wisp_view {

class MessageBatch {
public:
    // Copies the frame's bytes.
    void Add(const Frame& frame);
    void Clear();

    bool Empty() const { return fCount == 0; }
    size_t Count() const { return fCount; }
    size_t Bytes() const { return fBytes.size(); }
    size_t Capacity() const { return fBytes.capacity(); }

    // Calls visit(frame) for each frame in the order they were added.
    template <typename Visit>
    void ForEach(Visit visit) const {
        size_t at = 0;
        while (at < fBytes.size()) {
            Header header;
            memcpy(&header, fBytes.data() + at, sizeof(header));
            at += sizeof(header);
            Frame frame{static_cast<FrameKind>(header.kind),
                        header.cut != 0,
                        header.code,
                        header.time,
                        fBytes.data() + at,
                        static_cast<size_t>(header.size)};
            visit(frame);
            at += header.size;
        }
    }

private:
    struct Header {
        uint16_t kind;
        uint16_t cut;
        int32_t code;
        int64_t time;
        uint64_t size;
    };

    std::vector<char> fBytes;
    size_t fCount = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_MESSAGE_BATCH_H
