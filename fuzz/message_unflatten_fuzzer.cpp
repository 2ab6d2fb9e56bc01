// BMessage::Unflatten on untrusted bytes: refused buffers leave an empty message, accepted ones
// are canonical (flattening again gives the same bytes), and every reader of the message it
// builds copes with whatever items it holds.
#include <Entry.h>
#include <Message.h>
#include <Rect.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace {

// Breaks the run when a property does not hold, so that libFuzzer keeps the input.
void Require(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "message_unflatten_fuzzer: %s\n", what);
    abort();
}

// Reads each item of a field through the typed reader of its type (they check the size).
void ReadItems(const BMessage& message, const char* name, type_code type, int32 count) {
    for (int32 i = 0; i < count; i++) {
        const void* data = nullptr;
        ssize_t size = 0;
        Require(message.FindData(name, type, i, &data, &size) == B_OK, "an item cannot be found");
        bool boolean;
        int32 int32Value;
        int64 int64Value;
        double doubleValue;
        const char* text;
        BString buffer;
        BPoint point;
        BRect rect;
        void* pointer;
        entry_ref ref;
        BMessage nested;
        switch (type) {
            case B_BOOL_TYPE:
                message.FindBool(name, i, &boolean);
                break;
            case B_INT32_TYPE:
                message.FindInt32(name, i, &int32Value);
                break;
            case B_INT64_TYPE:
                message.FindInt64(name, i, &int64Value);
                break;
            case B_DOUBLE_TYPE:
                message.FindDouble(name, i, &doubleValue);
                break;
            case B_STRING_TYPE:
                message.FindString(name, i, &text);
                message.FindString(name, i, &buffer);
                break;
            case B_POINT_TYPE:
                message.FindPoint(name, i, &point);
                break;
            case B_RECT_TYPE:
                message.FindRect(name, i, &rect);
                break;
            case B_POINTER_TYPE:
                message.FindPointer(name, i, &pointer);
                break;
            case B_REF_TYPE:
                message.FindRef(name, i, &ref);
                break;
            case B_MESSAGE_TYPE:
                message.FindMessage(name, i, &nested);
                break;
            default:
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // PrintToStream writes to standard output; libFuzzer reports on standard error.
    if (freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    BMessage message('full');
    message.AddString("old", "contents");
    if (message.Unflatten(bytes, static_cast<ssize_t>(size)) != B_OK) {
        Require(message.IsEmpty() && message.what == 0, "a refused buffer left contents");
        return 0;
    }

    ssize_t flatSize = message.FlattenedSize();
    Require(flatSize == static_cast<ssize_t>(size), "the flattened size differs from the input");
    std::vector<char> again(size + 1);
    Require(message.Flatten(again.data(), flatSize) == B_OK,
            "an accepted message does not flatten");
    Require(size == 0 || memcmp(again.data(), bytes, size) == 0, "flattening changed the bytes");

    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        // (The wire format allows a field of no items, which a message never builds itself.)
        Require(count == 0 || message.HasData(name, type, count - 1),
                "the last item of a field is missing");
        Require(!message.HasData(name, type, count), "a field has more items than it says");
        ReadItems(message, name, type, count);
    }
    BMessage copy(message);
    copy.PrintToStream();
    fflush(stdout);
    return 0;
}
