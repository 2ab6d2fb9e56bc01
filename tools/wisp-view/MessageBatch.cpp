// The batch buffer.
#include "MessageBatch.h"

namespace wisp_view {

void MessageBatch::Add(const Frame& frame) {
    Header header{static_cast<uint16_t>(frame.kind), static_cast<uint16_t>(frame.cut ? 1 : 0),
                  frame.code, frame.time, frame.size};
    size_t at = fBytes.size();
    fBytes.resize(at + sizeof(header) + frame.size);
    memcpy(fBytes.data() + at, &header, sizeof(header));
    if (frame.size > 0) memcpy(fBytes.data() + at + sizeof(header), frame.data, frame.size);
    fCount++;
}

void MessageBatch::Clear() {
    fBytes.clear();  // keeps the storage for the next batch
    fCount = 0;
}

}  // namespace wisp_view
