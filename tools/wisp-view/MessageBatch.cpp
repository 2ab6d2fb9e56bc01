// The batch buffer.
#include "MessageBatch.h"

namespace wisp_view {

void MessageBatch::Add(int32_t code, const char* data, size_t size, bool cut) {
    Header header{code, cut ? 1u : 0u, size};
    size_t at = fBytes.size();
    fBytes.resize(at + sizeof(header) + size);
    memcpy(fBytes.data() + at, &header, sizeof(header));
    if (size > 0) memcpy(fBytes.data() + at + sizeof(header), data, size);
    fCount++;
}

void MessageBatch::Clear() {
    fBytes.clear();  // keeps the storage for the next batch
    fCount = 0;
}

}  // namespace wisp_view
