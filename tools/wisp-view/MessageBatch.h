// Messages read from the port, stored back to back in one buffer, handed from the thread that
// reads the port to the one that decodes and writes.
#ifndef WISP_VIEW_MESSAGE_BATCH_H
#define WISP_VIEW_MESSAGE_BATCH_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

namespace wisp_view {

class MessageBatch {
public:
    // A message and whether the read may have cut it (it filled the whole read buffer).
    void Add(int32_t code, const char* data, size_t size, bool cut);
    void Clear();

    bool Empty() const { return fCount == 0; }
    size_t Count() const { return fCount; }
    size_t Bytes() const { return fBytes.size(); }
    size_t Capacity() const { return fBytes.capacity(); }

    // Calls visit(code, data, size, cut) for each message in the order they were read.
    template <typename Visit>
    void ForEach(Visit visit) const {
        size_t at = 0;
        while (at < fBytes.size()) {
            Header header;
            memcpy(&header, fBytes.data() + at, sizeof(header));
            at += sizeof(header);
            visit(header.code, fBytes.data() + at, static_cast<size_t>(header.size),
                  header.cut != 0);
            at += header.size;
        }
    }

private:
    struct Header {
        int32_t code;
        uint32_t cut;
        uint64_t size;
    };

    std::vector<char> fBytes;
    size_t fCount = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_MESSAGE_BATCH_H
