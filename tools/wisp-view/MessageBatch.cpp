// The batch buffer.
#include "MessageBatch.h"

namespace wisp_view {

void MessageBatch::Add(const Frame& frame) {
    Header header{static_cast<uint16_t>(frame.kind), static_cast<uint16_t>(frame.cut ? 1 : 0),
                  frame.code, frame.time, frame.size};
    // Appended by insert, which copies straight in: resize would zero the bytes first.
    const char* head = reinterpret_cast<const char*>(&header);
    fBytes.insert(fBytes.end(), head, head + sizeof(header));
    if (frame.size > 0) fBytes.insert(fBytes.end(), frame.data, frame.data + frame.size);
    fCount++;
}

void MessageBatch::Clear() {
    fBytes.clear();  // keeps the storage for the next batch
    fCount = 0;
}

}  // namespace wisp_view
