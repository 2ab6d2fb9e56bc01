// JSON string escaping with UTF-8 validation.
#include "core/JsonText.h"

#include <stdint.h>
#include <string.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wisp_view {

namespace {

constexpr char kReplacement[] = "\\ufffd";

struct ShortEscape {
    unsigned char byte;
    const char* text;
};

constexpr ShortEscape kShortEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
    {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"},
};

const char* ShortEscapeOf(unsigned char byte) {
    for (const ShortEscape& escape : kShortEscapes) {
        if (escape.byte == byte) return escape.text;
    }
    return nullptr;
}

// The lead bytes of the UTF-8 sequences of two to four bytes.
struct Utf8Lead {
    unsigned char first, last;  // the range of lead bytes
    size_t length;
    unsigned char valueBits;  // the bits of the lead byte that belong to the value
    uint32_t minimum;         // smaller values are overlong forms
};

constexpr Utf8Lead kUtf8Leads[] = {
    {0xc2, 0xdf, 2, 0x1f, 0x80},
    {0xe0, 0xef, 3, 0x0f, 0x800},
    {0xf0, 0xf4, 4, 0x07, 0x10000},
};

// The length of the valid UTF-8 sequence at text, or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF are not valid).
size_t Utf8SequenceLength(const unsigned char* text, size_t left) {
    for (const Utf8Lead& lead : kUtf8Leads) {
        if (text[0] < lead.first || text[0] > lead.last) continue;
        if (lead.length > left) return 0;
        uint32_t value = text[0] & lead.valueBits;
        for (size_t i = 1; i < lead.length; i++) {
            if ((text[i] & 0xc0) != 0x80) return 0;
            value = value << 6 | (text[i] & 0x3f);
        }
        bool surrogate = value >= 0xd800 && value <= 0xdfff;
        return value < lead.minimum || value > 0x10ffff || surrogate ? 0 : lead.length;
    }
    return 0;
}

// Whether the eight bytes at text are all printable ASCII other than the quote and the
// backslash, looked at as one word.
bool IsPlainWord(const char* text) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    uint64_t word;
    memcpy(&word, text, sizeof(word));
    auto hasZeroByte = [&](uint64_t value) { return (value - kOnes) & ~value & kHighs; };
    uint64_t below = (word - kOnes * 0x20) & ~word & kHighs;  // some byte < 0x20
    uint64_t special = hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '\\'));
    return ((word & kHighs) | below | special) == 0;
}

bool IsPlainByte(unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

#ifdef __SSE2__
// The bits of the sixteen bytes that are not plain: below 0x20 or from 0x80 on (one signed
// compare finds both), the quote or the backslash.
unsigned NotPlainBits(__m128i bytes) {
    __m128i special = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// Copies the bytes from text on that need no escaping and no UTF-8 check to out, and returns
// how many there were: the usual case, so they are looked at and copied sixteen or eight bytes
// at once. Bytes past the returned count may be written too, never past `length`; what follows
// overwrites them.
__attribute__((always_inline)) inline size_t CopyPlain(char* out, const char* text, size_t length) {
    size_t i = 0;
#ifdef __SSE2__
    if (length >= 16) {
        for (; i + 16 <= length; i += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
            if (unsigned bits = NotPlainBits(block)) return i + __builtin_ctz(bits);
        }
        if (i == length) return i;
        // The last sixteen bytes, some of them looked at and copied already (the same bytes
        // again).
        size_t last = length - 16;
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + last));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last), block);
        unsigned bits = NotPlainBits(block) >> (i - last);
        return bits ? i + __builtin_ctz(bits) : length;
    }
#endif
    if (length >= 8) {
        // Two words that overlap when the text is shorter than sixteen.
        memcpy(out, text, 8);
        memcpy(out + length - 8, text + length - 8, 8);
        if (IsPlainWord(text) && IsPlainWord(text + length - 8)) return length;
    }
    for (; i < length && IsPlainByte(static_cast<unsigned char>(text[i])); i++) out[i] = text[i];
    return i;
}

// Writes the escape of a byte that is not plain and not part of a valid UTF-8 sequence;
// returns the end.
char* WriteEscape(char* out, unsigned char byte) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    if (byte >= 0x80) {
        memcpy(out, kReplacement, sizeof(kReplacement) - 1);
        return out + sizeof(kReplacement) - 1;
    }
    if (const char* escape = ShortEscapeOf(byte)) {
        memcpy(out, escape, 2);
        return out + 2;
    }
    const char hex[6] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
    memcpy(out, hex, sizeof(hex));
    return out + sizeof(hex);
}

// Writes the rest of the text from `i` on, where a byte that is not plain stands.
__attribute__((noinline)) char* WriteJsonRest(char* out, const char* text, size_t i,
                                              size_t length) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    while (i < length) {
        size_t sequence = bytes[i] >= 0x80 ? Utf8SequenceLength(bytes + i, length - i) : 0;
        if (sequence > 0) {
            memcpy(out, text + i, sequence);
            out += sequence;
            i += sequence;
        } else {
            out = WriteEscape(out, bytes[i]);
            i++;
        }
        // Each byte read so far took at most six of the buffer, so the room left is at least
        // six times the bytes left: CopyPlain never writes past their count.
        size_t plain = CopyPlain(out, text + i, length - i);
        out += plain;
        i += plain;
    }
    *out++ = '"';
    return out;
}

}  // namespace

char* WriteJsonString(char* out, const char* text, size_t length) {
    // Most texts are plain from end to end: they take this path alone, which calls nothing.
    *out++ = '"';
    size_t plain = CopyPlain(out, text, length);
    if (__builtin_expect(plain == length, 1)) {
        out[length] = '"';
        return out + length + 1;
    }
    return WriteJsonRest(out + plain, text, plain, length);
}

void AppendJsonString(std::string& out, const char* text, size_t length) {
    size_t at = out.size();
    out.resize(at + MaxJsonStringSize(length));
    char* end = WriteJsonString(&out[at], text, length);
    out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace wisp_view
