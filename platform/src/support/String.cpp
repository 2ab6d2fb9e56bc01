// BString: a heap buffer with its length, grown geometrically.
#include <String.h>
#include <stdlib.h>

#include <charconv>
#include <new>
#include <utility>

namespace {
// Holds text as a length and a malloc'd buffer that is null until first needed. Once text is
// stored, fLength is below fCapacity and a zero byte sits at fData[fLength], so the C string
// functions can work on it. Growth goes through Reserve, which may move the buffer; arguments that
// can point into the string itself are therefore copied first. When memory runs out, an append
// leaves the string as it was and reports nothing. Lengths and offsets count bytes, not
// characters.
constexpr int32 kMinimumCapacity = 32;

// Reads no further than maxLength bytes, so the text needs no terminator within that limit:
// "abcdef" with 3 gives 3, "ab" with 5 gives 2.
int32 BoundedLength(const char* text, int32 maxLength) {
    if (text == nullptr || maxLength <= 0) return 0;
    const void* end = memchr(text, '\0', static_cast<size_t>(maxLength));
    return end ? static_cast<int32>(static_cast<const char*>(end) - text) : maxLength;
}
}  // namespace

BString::BString() : fData(nullptr), fLength(0), fCapacity(0) {}

BString::BString(const char* text) : BString() { Append(text); }

BString::BString(const char* text, int32 maxLength) : BString() {
    Append(text, BoundedLength(text, maxLength));
}

BString::BString(const BString& other) : BString() { Append(other); }

BString::BString(BString&& other) noexcept
    : fData(other.fData), fLength(other.fLength), fCapacity(other.fCapacity) {
    // The source must let go of the buffer, or both destructors would free it.
    other.fData = nullptr;
    other.fLength = other.fCapacity = 0;
}

BString::~BString() { free(fData); }

BString& BString::operator=(const BString& other) {
    // Without this test, assigning a string to itself would empty it before the copy. Truncate
    // keeps the buffer, so its capacity is used again.
    if (this != &other) {
        Truncate(0);
        Append(other);
    }
    return *this;
}

BString& BString::operator=(BString&& other) noexcept {
    if (this != &other) {
        free(fData);
        fData = std::exchange(other.fData, nullptr);
        fLength = std::exchange(other.fLength, 0);
        fCapacity = std::exchange(other.fCapacity, 0);
    }
    return *this;
}

BString& BString::operator=(const char* text) { return SetTo(text); }

int32 BString::CountChars() const {
    int32 count = 0;
    for (int32 i = 0; i < fLength; i++) {
        // Skips UTF-8 continuation bytes, those of the form 10xxxxxx; the two bytes C3 A9 count as
        // one character.
        if ((static_cast<uint8>(fData[i]) & 0xC0) != 0x80) count++;
    }
    return count;
}

bool BString::Reserve(int32 capacity) {
    // The strict comparison keeps a byte for the terminator: with 32 bytes allocated, a request
    // for 32 grows the buffer to 64.
    if (capacity < fCapacity) return true;
    int32 grown = fCapacity < kMinimumCapacity ? kMinimumCapacity : fCapacity;
    while (grown <= capacity) grown *= 2;
    char* data = static_cast<char*>(realloc(fData, static_cast<size_t>(grown)));
    if (data == nullptr) return false;
    fData = data;
    fCapacity = grown;
    return true;
}

BString& BString::SetTo(const char* text) {
    // Truncate(0) writes a zero over the first byte and would destroy such a text before it is
    // read.
    if (text >= fData && text < fData + fLength) {  // a text inside our own buffer
        BString copy(text);
        return *this = std::move(copy);
    }
    Truncate(0);
    return Append(text);
}

BString& BString::SetTo(const char* text, int32 maxLength) {
    // Building the new text apart covers a source within this string too, at the price of giving
    // up the old buffer.
    BString copy(text, maxLength);
    return *this = std::move(copy);
}

BString& BString::AppendSlowly(const char* text, int32 length) {
    if (text == nullptr || length <= 0) return *this;
    // Reserve may move the buffer and leave text pointing at freed memory, so a piece of this
    // string is copied before growing.
    if (text >= fData && text < fData + fLength) {
        BString copy(text, length);
        return Append(copy);
    }
    if (!Reserve(fLength + length)) return *this;
    memcpy(fData + fLength, text, static_cast<size_t>(length));
    fLength += length;
    fData[fLength] = '\0';
    return *this;
}

BString& BString::Append(const BString& other) {
    if (&other == this) {
        BString copy(other);
        return Append(copy.fData, copy.fLength);
    }
    return Append(other.fData, other.fLength);
}

BString& BString::Append(char c, int32 count) {
    if (count <= 0 || !Reserve(fLength + count)) return *this;
    memset(fData + fLength, c, static_cast<size_t>(count));
    fLength += count;
    fData[fLength] = '\0';
    return *this;
}

BString& BString::Prepend(const char* text) {
    BString joined(text);
    joined.Append(*this);
    return *this = std::move(joined);
}

BString& BString::Truncate(int32 newLength) {
    if (newLength < 0) newLength = 0;
    if (newLength < fLength) {
        fLength = newLength;
        fData[fLength] = '\0';
    }
    return *this;
}

BString& BString::Remove(int32 from, int32 length) {
    if (from < 0 || length <= 0 || from >= fLength) return *this;
    // Compares by subtraction, as from + length could overflow for a huge length. Removing 2 bytes
    // at 1 from "abcdef" moves 3 bytes down and leaves "adef".
    if (length > fLength - from) length = fLength - from;
    memmove(fData + from, fData + from + length, static_cast<size_t>(fLength - from - length));
    fLength -= length;
    fData[fLength] = '\0';
    return *this;
}

BString& BString::RemoveLast(const char* text) {
    int32 at = FindLast(text);
    // A null or absent text gives a negative index, so strlen runs only on a text that was found.
    if (at >= 0) Remove(at, static_cast<int32>(strlen(text)));
    return *this;
}

BString& BString::RemoveFirst(const char* text) {
    int32 at = FindFirst(text);
    if (at >= 0) Remove(at, static_cast<int32>(strlen(text)));
    return *this;
}

BString& BString::RemoveAll(const char* text) { return ReplaceAll(text, ""); }

BString& BString::ReplaceAll(const char* from, const char* to) {
    // An empty search text would match at every position without moving the search forward.
    if (from == nullptr || *from == '\0' || fLength == 0) return *this;
    if (to == nullptr) to = "";
    BString result;
    int32 fromLength = static_cast<int32>(strlen(from));
    int32 start = 0;
    // Matches are taken from left to right without overlap, and inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba". This string stays unchanged until the
    // final move, so from and to may point into it.
    for (int32 at = FindFirst(from); at >= 0; at = FindFirst(from, at + fromLength)) {
        result.Append(fData + start, at - start).Append(to);
        start = at + fromLength;
    }
    result.Append(fData + start, fLength - start);
    return *this = std::move(result);
}

int32 BString::FindFirst(const char* text, int32 fromOffset) const {
    if (text == nullptr || fromOffset < 0 || fromOffset > fLength) return B_ERROR;
    // An empty string may have no buffer at all, so strstr must not see fData here.
    if (fLength == 0) return *text == '\0' ? 0 : B_ERROR;
    const char* found = strstr(fData + fromOffset, text);
    return found ? static_cast<int32>(found - fData) : B_ERROR;
}

int32 BString::FindLast(const char* text) const {
    if (text == nullptr) return B_ERROR;
    int32 length = static_cast<int32>(strlen(text));
    // Starts at the last place where the text still fits; a longer text makes the start negative
    // and the loop does not run.
    for (int32 at = fLength - length; at >= 0; at--) {
        if (memcmp(fData + at, text, static_cast<size_t>(length)) == 0) return at;
    }
    return B_ERROR;
}

int32 BString::FindFirst(char c) const {
    const void* found = fLength ? memchr(fData, c, static_cast<size_t>(fLength)) : nullptr;
    return found ? static_cast<int32>(static_cast<const char*>(found) - fData) : B_ERROR;
}

int32 BString::FindLast(char c) const {
    for (int32 at = fLength - 1; at >= 0; at--) {
        if (fData[at] == c) return at;
    }
    return B_ERROR;
}

char BString::ByteAt(int32 index) const {
    return index >= 0 && index < fLength ? fData[index] : '\0';
}

int BString::Compare(const char* text) const { return strcmp(String(), text ? text : ""); }

namespace {
// The decimal digits of any of the integer types, with the sign.
constexpr size_t kIntegerTextSize = 24;
// "%.2f" of the largest double: 309 digits, the point, two decimals and the sign.
constexpr size_t kFixedTextSize = 320;
}  // namespace

// Numbers are written with std::to_chars, which gives the digits printf gives ("%d", "%.2f":
// the same rounding, "inf", "nan" and signs) without parsing a format for every append.
template <typename Integer>
BString& BString::AppendInteger(Integer value) {
    char text[kIntegerTextSize];
    // to_chars writes no terminator, so the length comes from the end pointer. The longest 64-bit
    // value takes 20 characters, which fits in 24.
    const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
    return Append(text, static_cast<int32>(end - text));
}

BString& BString::AppendFixed(double value) {
    char text[kFixedTextSize];
    const char* end =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 2).ptr;
    return Append(text, static_cast<int32>(end - text));
}

BString& BString::operator<<(int value) { return AppendInteger(value); }
BString& BString::operator<<(unsigned int value) { return AppendInteger(value); }
BString& BString::operator<<(long value) { return AppendInteger(value); }
BString& BString::operator<<(unsigned long value) { return AppendInteger(value); }
BString& BString::operator<<(long long value) { return AppendInteger(value); }
BString& BString::operator<<(unsigned long long value) { return AppendInteger(value); }
BString& BString::operator<<(float value) { return AppendFixed(value); }
BString& BString::operator<<(double value) { return AppendFixed(value); }

// Gives room for maxLength bytes plus the terminator, and never less than the present text. Call
// UnlockBuffer after writing, since fLength is not updated until then.
char* BString::LockBuffer(int32 maxLength) {
    if (maxLength < fLength) maxLength = fLength;
    if (!Reserve(maxLength)) return nullptr;
    fData[fLength] = '\0';
    return fData;
}

BString& BString::UnlockBuffer(int32 length) {
    if (fData == nullptr) return *this;
    // A negative length means the written text ends at its first zero byte.
    if (length < 0) length = static_cast<int32>(strlen(fData));
    // Keeps the terminator inside the buffer: a length of 40 with a capacity of 32 becomes 31.
    if (length >= fCapacity) length = fCapacity - 1;
    fLength = length;
    fData[fLength] = '\0';
    return *this;
}
