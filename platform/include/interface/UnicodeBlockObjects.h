// unicode_block: a set of Unicode blocks, one bit per block; bits 0-63 in word 0, the first
// in memory, and bits 64-127 in word 1.
#ifndef _UNICODE_BLOCK_OBJECTS_H
#define _UNICODE_BLOCK_OBJECTS_H

#include <SupportDefs.h>

struct unicode_block {
    constexpr unicode_block() : fData{0, 0} {}
    // Word 1 (bits 64-127) first, then word 0 (bits 0-63), as the platform writes them.
    constexpr unicode_block(uint64 word1, uint64 word0) : fData{word0, word1} {}

    // True when every block of `block` is in this set.
    constexpr bool Includes(const unicode_block& block) const {
        return (fData[0] & block.fData[0]) == block.fData[0] &&
               (fData[1] & block.fData[1]) == block.fData[1];
    }
    constexpr unicode_block operator&(const unicode_block& block) const {
        return unicode_block(fData[1] & block.fData[1], fData[0] & block.fData[0]);
    }
    constexpr unicode_block operator|(const unicode_block& block) const {
        return unicode_block(fData[1] | block.fData[1], fData[0] | block.fData[0]);
    }
    unicode_block& operator|=(const unicode_block& block) {
        fData[0] |= block.fData[0];
        fData[1] |= block.fData[1];
        return *this;
    }
    constexpr bool operator==(const unicode_block& block) const {
        return fData[0] == block.fData[0] && fData[1] == block.fData[1];
    }
    constexpr bool operator!=(const unicode_block& block) const { return !(*this == block); }

    uint64 fData[2];
};

#endif  // _UNICODE_BLOCK_OBJECTS_H
