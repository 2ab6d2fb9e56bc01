// A description's common conversions without vsnprintf, in one pass that gives up at the first
// conversion that is not one of them.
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

// Writes into a buffer and cuts at its end, keeping room for the terminating zero.
class Output {
public:
    Output(char* buffer, size_t size) : fStart(buffer), fAt(buffer), fEnd(buffer + size - 1) {}
    void Append(const char* text, size_t length) {
        size_t room = static_cast<size_t>(fEnd - fAt);
        if (length > room) length = room;
        memcpy(fAt, text, length);
        fAt += length;
    }
    size_t Finish() {
        *fAt = '\0';
        return static_cast<size_t>(fAt - fStart);
    }

private:
    char* fStart;
    char* fAt;
    char* fEnd;
};

void AppendUnsigned(Output* out, unsigned long long value, unsigned base, const char* digits) {
    char text[24];
    char* at = text + sizeof(text);
    do {
        *--at = digits[value % base];
        value /= base;
    } while (value != 0);
    out->Append(at, static_cast<size_t>(text + sizeof(text) - at));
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
            if (value < 0) out->Append("-", 1);
            // The magnitude of the most negative value is one more than the largest one.
            unsigned long long magnitude =
                value < 0 ? 0 - static_cast<unsigned long long>(value) : value;
            AppendUnsigned(out, magnitude, 10, "0123456789");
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
            out->Append(text, strlen(text));
            break;
        }
        case '%':
            out->Append("%", 1);
            break;
    }
}

}  // namespace

bool QuickFormat(char* buffer, size_t size, const char* format, va_list args, size_t* length) {
    // The arguments are read through a copy, passed on by address as the language wants; when
    // a conversion is not ours, the caller's own list is still untouched for vsnprintf.
    va_list reading;
    va_copy(reading, args);
    Output out(buffer, size);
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
    out.Append(at, strlen(at));
    *length = out.Finish();
    return true;
}

}  // namespace wisp
