// The number texts of the line writer.
#include "inspect/LineWriter.h"

#include <stdint.h>

namespace wisp {

size_t AlternateHexText(char* to, unsigned long long value) {
    if (value == 0) {
        to[0] = '0';
        return 1;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    const int digits = (64 - __builtin_clzll(value) + 3) / 4;
    to[0] = '0';
    to[1] = 'x';
    for (int i = digits + 1; i >= 2; i--, value >>= 4) to[i] = kDigits[value & 0xf];
    return static_cast<size_t>(2 + digits);
}

namespace {

constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
constexpr int kMostQuickDecimals = 8;

// The fixed form of a finite value below 2^63 in magnitude with at most eight decimals, from
// its binary form in exact integer arithmetic: value * 10^precision rounded to the nearest
// integer, ties to even, as printf rounds. False for any other value.
bool QuickFixedText(char* to, double value, int precision, size_t* length) {
    if (precision < 0 || precision > kMostQuickDecimals) return false;
    uint64_t bits;
    memcpy(&bits, &value, sizeof(bits));
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) return false;  // infinite or NaN
    // value = mantissa * 2^exponent
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (exponent > 10) return false;  // 2^63 or more

    const uint64_t scale = kPowersOfTen[precision];
    unsigned __int128 scaled;  // value * 10^precision, rounded
    if (exponent >= 0) {
        scaled = static_cast<unsigned __int128>(mantissa << exponent) * scale;
    } else {
        const int shift = -exponent;
        const unsigned __int128 exact = static_cast<unsigned __int128>(mantissa) * scale;
        if (shift >= 128) {
            scaled = 0;  // exact is below 2^80, so far below one half of 2^shift
        } else {
            scaled = exact >> shift;
            const unsigned __int128 rest = exact - (scaled << shift);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            if (rest > half || (rest == half && (scaled & 1) != 0)) scaled++;
        }
    }
    // Most values fit 64 bits once scaled: their division is one instruction, not a call.
    const bool narrow = (scaled >> 64) == 0;
    const uint64_t whole =
        narrow ? static_cast<uint64_t>(scaled) / scale : static_cast<uint64_t>(scaled / scale);
    uint64_t decimals =
        narrow ? static_cast<uint64_t>(scaled) % scale : static_cast<uint64_t>(scaled % scale);

    char* at = to;
    if (negative) *at++ = '-';
    at = std::to_chars(at, to + kNumberTextSize, whole).ptr;
    if (precision > 0) {
        *at++ = '.';
        for (int i = precision - 1; i >= 0; i--) {
            at[i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        at += precision;
    }
    *length = static_cast<size_t>(at - to);
    return true;
}

}  // namespace

size_t FixedText(char* to, double value, int precision) {
    size_t length = 0;
    if (QuickFixedText(to, value, precision, &length)) return length;
    return static_cast<size_t>(
        std::to_chars(to, to + kNumberTextSize, value, std::chars_format::fixed, precision).ptr -
        to);
}

}  // namespace wisp
