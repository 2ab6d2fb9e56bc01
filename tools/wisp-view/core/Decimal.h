// Decimal numbers written into a buffer, eight digits at once: the page's rows carry seven
// numbers each, and std::to_chars (a call, a loop to count the digits, then two digits per
// step) was as much of a row's cost as escaping its four texts.
#ifndef WISP_VIEW_CORE_DECIMAL_H
#define WISP_VIEW_CORE_DECIMAL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace wisp_view {

// The most bytes WriteDecimal writes, counting those past the number's end that it may
// overwrite: as many as the longest number takes, "-9223372036854775808".
constexpr size_t kMaxDecimalWrite = 20;

namespace decimal_internal {

// The eight decimal digits of value < 10^8 as the bytes of a word, the first digit in the
// lowest byte (so that a little-endian store puts them in reading order), each digit's value
// 0..9 and not yet its character. Splits into halves of 10^4, then hundreds, then tens, every
// part in a lane of its own, all lanes divided at once by a multiplication and a shift (exact
// for these ranges: x * 10486 >> 20 is x / 100 for x < 43,699; x * 103 >> 10 is x / 10 for
// x < 179).
inline uint64_t EightDigits(uint32_t value) {
    uint64_t merged = (value / 10000) | static_cast<uint64_t>(value % 10000) << 32;
    uint64_t hundreds = ((merged * 10486) >> 20) & ((0x7full << 32) | 0x7f);
    uint64_t pairs = ((merged - 100 * hundreds) << 16) + hundreds;
    uint64_t tens =
        ((pairs * 103) >> 10) & ((0xfull << 48) | (0xfull << 32) | (0xfull << 16) | 0xf);
    return tens + ((pairs - 10 * tens) << 8);
}

constexpr uint64_t kZeros = 0x3030303030303030u;  // '0' in every byte

// The digits are laid out for a store that puts the lowest byte first.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digits are stored little-endian");

inline char* StoreWord(char* out, uint64_t word) {
    memcpy(out, &word, sizeof(word));
    return out;
}

// "00" to "99".
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// value < 10^8 without leading zeros; 0 as "0".
inline char* WriteLeading(char* out, uint32_t value) {
    // Categories, events and most lines: one or two digits.
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 100) {
        memcpy(out, &kPairs[2 * value], 2);
        return out + 2;
    }
    uint64_t digits = EightDigits(value);
    // The leading zeros are the lowest bytes that are zero.
    int zeros = __builtin_ctzll(digits) / 8;
    StoreWord(out, (digits + kZeros) >> (8 * zeros));
    return out + 8 - zeros;
}

inline char* WriteEight(char* out, uint32_t value) {
    StoreWord(out, EightDigits(value) + kZeros);
    return out + 8;
}

}  // namespace decimal_internal

// Writes value in decimal as std::to_chars does (a '-' for a negative one, no leading zeros)
// and returns the end of it. Up to kMaxDecimalWrite bytes from out are written; those past the
// returned end are left for what follows to overwrite.
inline char* WriteDecimal(char* out, int64_t value) {
    using namespace decimal_internal;
    constexpr uint64_t kEight = 100000000;
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    if (magnitude < kEight) return WriteLeading(out, static_cast<uint32_t>(magnitude));
    uint64_t high = magnitude / kEight;
    uint32_t low = static_cast<uint32_t>(magnitude % kEight);
    if (high < kEight) {
        out = WriteLeading(out, static_cast<uint32_t>(high));
    } else {
        out = WriteLeading(out, static_cast<uint32_t>(high / kEight));
        out = WriteEight(out, static_cast<uint32_t>(high % kEight));
    }
    return WriteEight(out, low);
}

}  // namespace wisp_view

#endif  // WISP_VIEW_CORE_DECIMAL_H
