// Hex output: numbers and pointers in hex, raw bytes as a hex and character dump.
#include <wisp/InspectUtility.h>

#include <stdint.h>
#include <stdio.h>

int GetHexString(char* buffer, long value) {
    return sprintf(buffer, "%#010x", static_cast<unsigned int>(static_cast<uint32_t>(value)));
}

int GetHexString(char* buffer, const void* pointer) {
    return sprintf(buffer, "%#010lx",
                   static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
}

namespace {
constexpr int kMaximumDumpLines = 19;

// The byte as the character column shows it: blanks and control characters as ".".
char Printable(unsigned char byte) { return byte <= 0x20 ? '.' : static_cast<char>(byte); }
}  // namespace

void HexDump(const void* data, long size, BString& out, BString& indentation, long width) {
    if (width <= 0) return;  // such a dump would never advance
    if (data == nullptr) size = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    long remaining = size;
    long offset = 0;
    char cell[32];
    for (int line = 0; line < kMaximumDumpLines; line++) {
        snprintf(cell, sizeof(cell), "      0x%06lx: ", static_cast<unsigned long>(offset));
        out << indentation << cell;
        for (long i = 0; i < width; i++) {
            if (i < remaining) {
                // The separator is a comma while any byte of the data follows.
                snprintf(cell, sizeof(cell), "%02x%c", bytes[offset + i],
                         offset + i + 1 < size ? ',' : ' ');
                out << cell;
            } else {
                out << "   ";
            }
        }
        out << " |";
        for (long i = 0; i < width; i++) out << (i < remaining ? Printable(bytes[offset + i]) : ' ');
        out << "|\n";
        remaining -= width;
        if (remaining <= 0) return;
        offset += width;
    }
    out << indentation << "      [" << remaining << " bytes remaining of " << size << "]\n";
}
