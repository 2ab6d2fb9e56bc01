// Hex output: numbers and pointers in hex, raw bytes as a hex and character dump.
#include <stdint.h>
#include <string.h>
#include <wisp/InspectUtility.h>

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

// "%#010llx": zero gives ten zeros; any other value "0x" and its digits, at least eight of them.
int AlternateHex10(char* buffer, unsigned long long value) {
    if (value == 0) {
        memcpy(buffer, "0000000000", 11);
        return 10;
    }
    char digits[16];
    int count = 0;
    for (; value != 0; value >>= 4) digits[count++] = kHexDigits[value & 0xf];
    int length = 0;
    buffer[length++] = '0';
    buffer[length++] = 'x';
    for (int pad = count; pad < 8; pad++) buffer[length++] = '0';
    while (count > 0) buffer[length++] = digits[--count];
    buffer[length] = '\0';
    return length;
}
}  // namespace

int GetHexString(char* buffer, long value) {
    return AlternateHex10(buffer, static_cast<uint32_t>(value));
}

int GetHexString(char* buffer, const void* pointer) {
    return AlternateHex10(buffer, reinterpret_cast<uintptr_t>(pointer));
}

namespace {
constexpr int kMaximumDumpLines = 19;
// Where each line of a dump starts: "      0x", up to 16 digits of the offset, ": ".
constexpr size_t kOffsetTextSize = 26;

// The byte as the character column shows it: blanks and control characters as ".".
char Printable(unsigned char byte) { return byte <= 0x20 ? '.' : static_cast<char>(byte); }
}  // namespace

void HexDump(const void* data, long size, BString& out, BString& indentation, long width) {
    if (width <= 0) return;  // such a dump would never advance
    if (data == nullptr) size = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    long remaining = size;
    long offset = 0;
    for (int line = 0; line < kMaximumDumpLines; line++) {
        // "      0x%06lx: ": six digits of the offset at least.
        char head[kOffsetTextSize];
        const unsigned long at = static_cast<unsigned long>(offset);
        int digits = 6;
        while (digits < 16 && (at >> (4 * digits)) != 0) digits++;
        memcpy(head, "      0x", 8);
        for (int d = 0; d < digits; d++)
            head[8 + d] = kHexDigits[(at >> (4 * (digits - 1 - d))) & 0xf];
        memcpy(head + 8 + digits, ": ", 2);
        out << indentation;
        out.Append(head, 10 + digits);
        for (long i = 0; i < width; i++) {
            if (i < remaining) {
                // The separator is a comma while any byte of the data follows.
                const unsigned char byte = bytes[offset + i];
                const char cell[3] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xf],
                                      offset + i + 1 < size ? ',' : ' '};
                out.Append(cell, 3);
            } else {
                out.Append("   ", 3);
            }
        }
        out << " |";
        for (long i = 0; i < width; i++)
            out << (i < remaining ? Printable(bytes[offset + i]) : ' ');
        out << "|\n";
        remaining -= width;
        if (remaining <= 0) return;
        offset += width;
    }
    out << indentation << "      [" << remaining << " bytes remaining of " << size << "]\n";
}
