// Builds one line of a dump in a fixed buffer without the printf family, writing exactly what
// snprintf into that buffer would: numbers through std::to_chars, padded columns by copy and
// fill, and a line too long for the buffer cut at its last byte.
#ifndef WISP_INSPECT_LINE_WRITER_H
#define WISP_INSPECT_LINE_WRITER_H

#include <String.h>
#include <string.h>

#include <charconv>
#include <cstddef>

namespace wisp {

// Digits of the widest value printed with the widest precision used: 309 integer digits of
// the largest double, the point and 8 decimals, the sign.
constexpr size_t kNumberTextSize = 330;

// The text of a number in the forms the dumps use; each returns the length written into `to`,
// which holds at least kNumberTextSize bytes. No terminating zero.
// "%lld" and "%llu".
inline size_t SignedText(char* to, long long value) {
    return static_cast<size_t>(std::to_chars(to, to + kNumberTextSize, value).ptr - to);
}
inline size_t UnsignedText(char* to, unsigned long long value) {
    return static_cast<size_t>(std::to_chars(to, to + kNumberTextSize, value).ptr - to);
}
// "%#llx": "0x" and the lowercase digits, or "0" alone for zero.
size_t AlternateHexText(char* to, unsigned long long value);
// "%.<precision>f" of a double: the same digits, rounding, "inf", "nan" and signs as printf.
size_t FixedText(char* to, double value, int precision);

// Most pieces of a line are a few bytes long, for which a call to memcpy costs more than the
// copy: up to 16 bytes are two moves of a fixed width that overlap in the middle.
inline void CopyShort(char* to, const char* from, size_t size) {
    if (size > 16) {
        memcpy(to, from, size);
    } else if (size >= 8) {
        memcpy(to, from, 8);
        memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        memcpy(to, from, 4);
        memcpy(to + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
        memcpy(to, from, 2);
        memcpy(to + size - 2, from + size - 2, 2);
    } else if (size == 1) {
        to[0] = from[0];
    }
}

class LineWriter {
public:
    // Writes into buffer, which has `size` bytes; as snprintf, at most size - 1 of them text.
    LineWriter(char* buffer, size_t size) : fStart(buffer), fAt(buffer), fEnd(buffer + size - 1) {}

    // Always inlined, so that a literal's length and its copy are known where it is written.
    __attribute__((always_inline)) LineWriter& Text(const char* text, size_t length) {
        const size_t room = static_cast<size_t>(fEnd - fAt);
        if (length > room) {
            length = room;
            fCut = true;
        }
        CopyShort(fAt, text, length);
        fAt += length;
        return *this;
    }
    __attribute__((always_inline)) LineWriter& Text(const char* text) {
        return Text(text, strlen(text));
    }
    // A text, then blanks up to `width` characters ("%-<width>s").
    LineWriter& LeftAligned(const char* text, size_t width) {
        const size_t length = strlen(text);
        Text(text, length);
        return length < width ? Fill(' ', width - length) : *this;
    }
    LineWriter& Fill(char c, size_t count) {
        const size_t room = static_cast<size_t>(fEnd - fAt);
        if (count <= kShortFill && room >= kShortFill) {  // the name fills: one store
            memset(fAt, c, kShortFill);  // what lies past the count is written over later
            fAt += count;
            return *this;
        }
        if (count > room) {
            count = room;
            fCut = true;
        }
        memset(fAt, c, count);
        fAt += count;
        return *this;
    }
    LineWriter& Signed(long long value) {
        if (value >= 0 && value < 10) {  // positions, counts and sizes are mostly one digit
            const char digit = static_cast<char>('0' + value);
            return Text(&digit, 1);
        }
        char digits[kNumberTextSize];
        return Text(digits, SignedText(digits, value));
    }
    LineWriter& Unsigned(unsigned long long value) {
        char digits[kNumberTextSize];
        return Text(digits, UnsignedText(digits, value));
    }
    // "%2lli": at least two characters, blanks before.
    LineWriter& SignedWidth2(long long value) {
        if (value >= 0 && value < 100) {  // most sizes
            const char pair[2] = {value < 10 ? ' ' : static_cast<char>('0' + value / 10),
                                  static_cast<char>('0' + value % 10)};
            return Text(pair, 2);
        }
        char digits[kNumberTextSize];
        const size_t length = SignedText(digits, value);
        if (length < 2) Fill(' ', 2 - length);
        return Text(digits, length);
    }
    LineWriter& AlternateHex(unsigned long long value) {
        char digits[kNumberTextSize];
        return Text(digits, AlternateHexText(digits, value));
    }
    LineWriter& Fixed(double value, int precision) {
        char digits[kNumberTextSize];
        return Text(digits, FixedText(digits, value, precision));
    }

    // Ends the line with "\n"; a line that was cut keeps "\n" as its last byte all the same.
    LineWriter& EndLine() {
        Text("\n", 1);
        if (fCut && fAt > fStart) fAt[-1] = '\n';
        return *this;
    }
    size_t Length() const { return static_cast<size_t>(fAt - fStart); }

    // Appends the text written so far to out, and starts again at the buffer's start. The
    // buffer keeps the text, zero-terminated, as snprintf leaves it.
    void AppendTo(BString& out) {
        *fAt = '\0';
        out.Append(fStart, static_cast<int32>(fAt - fStart));
        fAt = fStart;
        fCut = false;
    }

private:
    static constexpr size_t kShortFill = 16;

    char* fStart;
    char* fAt;
    char* fEnd;  // the last byte, kept for the terminating zero that snprintf would write
    bool fCut = false;
};

}  // namespace wisp

#endif  // WISP_INSPECT_LINE_WRITER_H
