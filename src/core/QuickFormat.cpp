// A description's common conversions without vsnprintf, in one pass that gives up at the first
// conversion that is not one of them. Texts are measured once and not copied here.
#include "core/QuickFormat.h"

#include <string.h>
#include <sys/types.h>

namespace wisp {

namespace {

enum class Width { kInt, kLong, kLongLong, kSize };

struct Conversion {
    char type;  // 'd', 'u', 'x', 'X', 's' or '%'; 0: not one of ours
    Width width;
    const char* next;
};

// The conversion that starts just after a '%'.
Conversion Parse(const char* at) {
    Width width = Width::kInt;
    if (at[0] == 'l') {
        width = at[1] == 'l' ? Width::kLongLong : Width::kLong;
        at += at[1] == 'l' ? 2 : 1;
    } else if (at[0] == 'z') {
        width = Width::kSize;
        at++;
    }
    switch (*at) {
        case 'd':
        case 'i':
            return {'d', width, at + 1};
        case 'u':
        case 'x':
        case 'X':
            return {*at, width, at + 1};
        case 's':  // %ls is a wide text
        case '%':
            return {width == Width::kInt ? *at : '\0', width, at + 1};
        default:
            return {'\0', width, at};
    }
}

// Collects the pieces of the text and cuts it at `longest` characters. Beyond the pieces that
// TextPieces holds, it joins what it has into the space's buffer and goes on there.
class Output {
public:
    Output(TextPieces* out, FormatSpace* space, size_t longest)
        : fOut(out), fSpace(space), fLongest(longest) {
        fOut->count = 0;
        fOut->length = 0;
    }

    size_t Room() const { return fLongest - fOut->length; }

    // A text that stays where it is until the message is sent.
    void Append(const char* text, size_t length) {
        if (length > Room()) length = Room();
        if (length == 0) return;
        if (!fJoined && fOut->count == TextPieces::kMaxPieces) Join();
        if (fJoined) {
            memcpy(fSpace->text + fOut->length, text, length);
        } else {
            fOut->pieces[fOut->count++] = {text, length};
        }
        fOut->length += length;
    }

    // A number's digits, written into the space first unless the text is joined already.
    void AppendDigits(const char* digits, size_t length) {
        if (!fJoined && fOut->count < TextPieces::kMaxPieces) {
            char* kept = fSpace->digits[fOut->count];
            memcpy(kept, digits, length);
            digits = kept;
        }
        Append(digits, length);
    }

    void Finish() {
        if (fJoined) fOut->pieces[0] = {fSpace->text, fOut->length};
    }

private:
    void Join() {
        char* at = fSpace->text;
        for (int i = 0; i < fOut->count; i++) {
            memcpy(at, fOut->pieces[i].data, fOut->pieces[i].size);
            at += fOut->pieces[i].size;
        }
        fOut->count = 1;
        fJoined = true;
    }

    TextPieces* fOut;
    FormatSpace* fSpace;
    size_t fLongest;
    bool fJoined = false;
};

void AppendUnsigned(Output* out, unsigned long long value, unsigned base, const char* digits,
                    bool negative = false) {
    char text[FormatSpace::kDigitsSize];
    char* at = text + sizeof(text);
    do {
        *--at = digits[value % base];
        value /= base;
    } while (value != 0);
    if (negative) *--at = '-';
    out->AppendDigits(at, static_cast<size_t>(text + sizeof(text) - at));
}

long long SignedArgument(Width width, va_list* args) {
    switch (width) {
        case Width::kInt:
            return va_arg(*args, int);
        case Width::kLong:
            return va_arg(*args, long);
        case Width::kLongLong:
            return va_arg(*args, long long);
        case Width::kSize:
            return va_arg(*args, ssize_t);
    }
    return 0;
}

unsigned long long UnsignedArgument(Width width, va_list* args) {
    switch (width) {
        case Width::kInt:
            return va_arg(*args, unsigned);
        case Width::kLong:
            return va_arg(*args, unsigned long);
        case Width::kLongLong:
            return va_arg(*args, unsigned long long);
        case Width::kSize:
            return va_arg(*args, size_t);
    }
    return 0;
}

void AppendConversion(Output* out, const Conversion& conversion, va_list* args) {
    switch (conversion.type) {
        case 'd': {
            long long value = SignedArgument(conversion.width, args);
            // The magnitude of the most negative value is one more than the largest one.
            unsigned long long magnitude =
                value < 0 ? 0 - static_cast<unsigned long long>(value) : value;
            AppendUnsigned(out, magnitude, 10, "0123456789", value < 0);
            break;
        }
        case 'u':
            AppendUnsigned(out, UnsignedArgument(conversion.width, args), 10, "0123456789");
            break;
        case 'x':
            AppendUnsigned(out, UnsignedArgument(conversion.width, args), 16, "0123456789abcdef");
            break;
        case 'X':
            AppendUnsigned(out, UnsignedArgument(conversion.width, args), 16, "0123456789ABCDEF");
            break;
        case 's': {
            const char* text = va_arg(*args, const char*);
            if (text == nullptr) text = "(null)";  // what glibc prints
            out->Append(text, strnlen(text, out->Room()));
            break;
        }
        case '%':
            out->Append("%", 1);
            break;
    }
}

}  // namespace

bool QuickFormat(const char* format, va_list args, size_t longest, FormatSpace* space,
                 TextPieces* pieces) {
    // The arguments are read through a copy, passed on by address as the language wants; when
    // a conversion is not ours, the caller's own list is still untouched for vsnprintf.
    va_list reading;
    va_copy(reading, args);
    Output out(pieces, space, longest);
    const char* at = format;
    bool ours = true;
    for (const char* percent = strchr(at, '%'); percent != nullptr; percent = strchr(at, '%')) {
        out.Append(at, static_cast<size_t>(percent - at));
        Conversion conversion = Parse(percent + 1);
        if (conversion.type == '\0') {
            ours = false;
            break;
        }
        AppendConversion(&out, conversion, &reading);
        at = conversion.next;
    }
    va_end(reading);
    if (!ours) return false;
    out.Append(at, strnlen(at, out.Room()));
    out.Finish();
    return true;
}

}  // namespace wisp
