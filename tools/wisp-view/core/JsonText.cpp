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

#ifdef __SSE2__
// The bits of the sixteen bytes at text that are not plain: below 0x20 or from 0x80 on (one
// signed compare finds both), the quote or the backslash.
unsigned NotPlainBits(const char* text) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    __m128i special = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// How many bytes from text on need no escaping and no UTF-8 check: the usual case, so it is
// looked at sixteen or eight bytes at once, never byte by byte when it can be helped.
size_t PlainRun(const char* text, size_t length) {
    size_t i = 0;
#ifdef __SSE2__
    for (; i + 16 <= length; i += 16) {
        if (unsigned bits = NotPlainBits(text + i)) return i + __builtin_ctz(bits);
    }
    if (i < length && length >= 16) {
        // The last sixteen bytes, some of them looked at already.
        size_t last = length - 16;
        unsigned bits = NotPlainBits(text + last) >> (i - last);
        return bits ? i + __builtin_ctz(bits) : length;
    }
#endif
    while (i + 8 <= length && IsPlainWord(text + i)) i += 8;
    while (i < length) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') break;
        i++;
    }
    return i;
}

// Where the escaping writes: a string it appends to, or a buffer that is large enough.
struct StringOutput {
    std::string& out;
    void Append(const char* bytes, size_t size) { out.append(bytes, size); }
};
struct BufferOutput {
    char* at;
    void Append(const char* bytes, size_t size) {
        memcpy(at, bytes, size);
        at += size;
    }
};

template <typename Output>
void EscapeJson(Output& out, const char* text, size_t length) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    out.Append("\"", 1);
    size_t plainStart = 0;
    auto flushPlain = [&](size_t end) { out.Append(text + plainStart, end - plainStart); };
    for (size_t i = 0; i < length;) {
        i += PlainRun(text + i, length - i);
        if (i == length) break;
        unsigned char byte = bytes[i];
        if (byte >= 0x80) {
            size_t sequence = Utf8SequenceLength(bytes + i, length - i);
            if (sequence > 0) {
                i += sequence;
                continue;
            }
        }
        flushPlain(i);
        if (byte >= 0x80) {
            out.Append(kReplacement, sizeof(kReplacement) - 1);
        } else if (const char* escape = ShortEscapeOf(byte)) {
            out.Append(escape, 2);
        } else {
            const char hex[6] = {
                '\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
            out.Append(hex, sizeof(hex));
        }
        i++;
        plainStart = i;
    }
    flushPlain(length);
    out.Append("\"", 1);
}

}  // namespace

void AppendJsonString(std::string& out, const char* text, size_t length) {
    StringOutput output{out};
    EscapeJson(output, text, length);
}

char* WriteJsonString(char* out, const char* text, size_t length) {
    BufferOutput output{out};
    EscapeJson(output, text, length);
    return output.at;
}

}  // namespace wisp_view
