// BString: the growable text buffer of the support kit.
#ifndef _STRING_H_PLATFORM
#define _STRING_H_PLATFORM

#include <SupportDefs.h>
#include <stdint.h>
#include <string.h>

class BString {
public:
    BString();
    BString(const char* text);
    BString(const char* text, int32 maxLength);
    BString(const BString& other);
    BString(BString&& other) noexcept;
    ~BString();

    BString& operator=(const BString& other);
    BString& operator=(BString&& other) noexcept;
    BString& operator=(const char* text);

    // The text, always zero-terminated; "" for an empty buffer, never NULL.
    const char* String() const { return fData ? fData : ""; }
    int32 Length() const { return fLength; }
    int32 CountChars() const;
    bool IsEmpty() const { return fLength == 0; }

    BString& SetTo(const char* text);
    BString& SetTo(const char* text, int32 maxLength);
    // Inline, so that the length of a literal is known where it is appended.
    BString& Append(const char* text) {
        return text != nullptr ? Append(text, static_cast<int32>(strlen(text))) : *this;
    }
    BString& Append(const char* text, int32 length) {
        // Inline for the usual case, a text from elsewhere that fits the room there is.
        if (text != nullptr && length > 0 &&
            static_cast<int64_t>(fLength) + length < static_cast<int64_t>(fCapacity) &&
            !Inside(text)) {
            memcpy(fData + fLength, text, static_cast<size_t>(length));
            fLength += length;
            fData[fLength] = '\0';
            return *this;
        }
        return AppendSlowly(text, length);
    }
    BString& Append(const BString& other);
    BString& Append(char c, int32 count);
    BString& Prepend(const char* text);
    BString& Truncate(int32 newLength);
    BString& Remove(int32 from, int32 length);
    // Removes the last occurrence of text anywhere in the buffer; nothing when absent.
    BString& RemoveLast(const char* text);
    BString& RemoveFirst(const char* text);
    BString& RemoveAll(const char* text);
    BString& ReplaceAll(const char* from, const char* to);
    BString& MakeEmpty() { return Truncate(0); }

    int32 FindFirst(const char* text, int32 fromOffset = 0) const;
    int32 FindLast(const char* text) const;
    int32 FindFirst(char c) const;
    int32 FindLast(char c) const;
    char ByteAt(int32 index) const;
    char operator[](int32 index) const { return ByteAt(index); }

    int Compare(const char* text) const;
    bool operator==(const char* text) const { return Compare(text) == 0; }
    bool operator!=(const char* text) const { return Compare(text) != 0; }
    bool operator==(const BString& other) const { return Compare(other.String()) == 0; }
    bool operator!=(const BString& other) const { return Compare(other.String()) != 0; }
    bool operator<(const BString& other) const { return Compare(other.String()) < 0; }

    BString& operator+=(const char* text) { return Append(text); }
    BString& operator+=(const BString& other) { return Append(other); }
    BString& operator+=(char c) { return Append(c, 1); }

    // Appends. A NULL text appends nothing; numbers are written in decimal, floating-point
    // values with two decimals.
    BString& operator<<(const char* text) { return Append(text); }
    BString& operator<<(const BString& other) { return Append(other); }
    BString& operator<<(char c) { return Append(c, 1); }
    BString& operator<<(int value);
    BString& operator<<(unsigned int value);
    BString& operator<<(long value);
    BString& operator<<(unsigned long value);
    BString& operator<<(long long value);
    BString& operator<<(unsigned long long value);
    BString& operator<<(float value);
    BString& operator<<(double value);

    // Direct access to the buffer: LockBuffer(maxLength) gives room for maxLength bytes plus
    // the terminating zero; UnlockBuffer(length) sets the length (-1: up to the first zero).
    char* LockBuffer(int32 maxLength);
    BString& UnlockBuffer(int32 length = -1);

private:
    bool Inside(const char* text) const {
        const uintptr_t at = reinterpret_cast<uintptr_t>(text);
        const uintptr_t start = reinterpret_cast<uintptr_t>(fData);
        return at >= start && at < start + static_cast<uintptr_t>(fLength);
    }
    BString& AppendSlowly(const char* text, int32 length);
    bool Reserve(int32 capacity);
    template <typename Integer>
    BString& AppendInteger(Integer value);
    BString& AppendFixed(double value);

    char* fData;
    int32 fLength;
    int32 fCapacity;
};

#endif  // _STRING_H_PLATFORM
