// The lines of a message dump, written into a fixed buffer that goes to its stream in chunks:
// the dump of any message, however large its fields, takes this buffer and nothing more, and
// formats without the printf family (whose per-call cost made the dump the slowest step of a
// method entry trace).
#ifndef _DUMP_WRITER_H
#define _DUMP_WRITER_H

#include <SupportDefs.h>
#include <TypeConstants.h>
#include <stdio.h>

struct entry_ref;

namespace wisp_app {

class DumpWriter {
public:
    explicit DumpWriter(FILE* out) : fOut(out) {}
    DumpWriter(const DumpWriter&) = delete;
    DumpWriter& operator=(const DumpWriter&) = delete;

    // "BMessage('what') {" and "}", indented by depth.
    void MessageHead(uint32 what, int depth);
    void MessageTail(int depth);
    // "name[index], type = 'type', size = size: ", indented by depth.
    void ItemHead(const char* name, int32 index, type_code type, ssize_t size, int depth);
    // The item's value as its type shows it, or its first bytes in hex when the bytes do not
    // fit the type; then the end of the line.
    void ItemValue(type_code type, const void* data, ssize_t size);
    void RefValue(const entry_ref& ref);
    void Text(const char* text, size_t length);
    void Text(const char* text);
    void Char(char c);

    // Hands what is pending to the stream, then flushes the stream.
    void Finish();

private:
    // The longest piece written at once: a number, a code, the hex of an item, the indent.
    static constexpr size_t kLongestPiece = 512;
    static constexpr size_t kSize = 4096;

    // Room for size (at most kLongestPiece) bytes at the end of the buffer.
    char* Room(size_t size);
    void Advance(char* end) { fUsed = static_cast<size_t>(end - fBuffer); }
    void Drain();

    void Indent(int depth);
    void Code(uint32 code);
    void Hex(const void* data, ssize_t size);
    bool Value(type_code type, const void* data, ssize_t size);
    template <typename T>
    void Decimal(T value);
    void HexNumber(uint32 value);
    void General(double value);
    void Fixed1(double value);

    FILE* fOut;
    size_t fUsed = 0;
    char fBuffer[kSize];
};

}  // namespace wisp_app

#endif  // _DUMP_WRITER_H
