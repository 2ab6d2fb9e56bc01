// The lines of a message dump, written into a fixed buffer that goes to its stream in chunks:
// the dump of any message, however large its fields, takes this buffer and nothing more, and
// formats without the printf family (whose per-call cost made the dump the slowest step of a
// method entry trace).
#ifndef _DUMP_WRITER_H
#define _DUMP_WRITER_H

#include <SupportDefs.h>
#include <TypeConstants.h>
#include <stdio.h>
#include <string.h>

struct entry_ref;

namespace wisp_app {

// Hidden: the calls between its parts are direct, not through the library's symbol table.
class __attribute__((visibility("hidden"))) DumpWriter {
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
    void Text(const char* text, size_t length) {
        if (length <= kSize - fUsed) {
            memcpy(fBuffer + fUsed, text, length);
            fUsed += length;
        } else {
            LongText(text, length);
        }
    }
    void Text(const char* text) { Text(text, strlen(text)); }
    void Char(char c) {
        *Room(1) = c;
        fUsed++;
    }

    // Hands what is pending to the stream, then flushes the stream.
    void Finish();

private:
    // The longest piece written at once: the bounded part of a line (a code, numbers, the hex
    // of an item; a float's largest value has 39 digits before the point).
    static constexpr size_t kLongestPiece = 512;
    // On the stack of a traced thread (the method entry's print): small, as a thread's stack
    // may be; a longer dump is handed on in more pieces.
    static constexpr size_t kSize = 2048;

    // Room for size (at most kLongestPiece) bytes at the end of the buffer.
    char* Room(size_t size) {
        if (kSize - fUsed < size) Drain();
        return fBuffer + fUsed;
    }
    // A text longer than the room left (a field can hold megabytes), in buffer-sized chunks.
    void LongText(const char* text, size_t length);
    void Advance(char* end) { fUsed = static_cast<size_t>(end - fBuffer); }
    void Drain();

    void Indent(int depth);
    bool Value(type_code type, const void* data, ssize_t size);

    FILE* fOut;
    size_t fUsed = 0;
    char fBuffer[kSize];
};

}  // namespace wisp_app

#endif  // _DUMP_WRITER_H
