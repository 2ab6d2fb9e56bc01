// JSON string escaping with UTF-8 validation.
#include "core/JsonText.h"

#include <stdint.h>
#include <string.h>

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
// backslash, looked at as one word: the usual case, which needs no byte by byte look.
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
        while (i + 8 <= length && IsPlainWord(text + i)) i += 8;
        if (i == length) break;
        unsigned char byte = bytes[i];
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            i++;
            continue;
        }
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
