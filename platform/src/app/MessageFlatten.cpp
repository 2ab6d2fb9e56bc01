// The flattened form of a BMessage (docs/wire-format.md): everything little-endian,
//   magic "WMSG", version 1, what, field count,
//   per field: type code, flags (bit 0: fixed size), name length, name bytes, item count,
//              per item: size, bytes.
// Unflatten reads untrusted bytes: every length is checked against what remains.
#include <Message.h>
#include <string.h>

#include "app/MessageData.h"

namespace {

constexpr uint32 kMagic = 0x47534D57;  // "WMSG" in memory order
constexpr uint32 kVersion = 1;
constexpr uint32 kFixedSizeFlag = 1;
constexpr size_t kWord = sizeof(uint32);
// Names longer than this are refused when reading, so a hostile length cannot ask for more.
constexpr uint32 kMaxNameLength = 65535;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the wire format is little-endian and written with memcpy");

class Writer {
public:
    explicit Writer(char* out) : fOut(out) {}
    void Word(uint32 value) {
        memcpy(fOut, &value, kWord);
        fOut += kWord;
    }
    void Bytes(const void* data, size_t size) {
        wisp_app::CopyBytes(fOut, static_cast<const char*>(data), size);
        fOut += size;
    }

private:
    char* fOut;
};

class Reader {
public:
    Reader(const char* in, size_t size) : fIn(in), fLeft(size) {}
    bool Word(uint32* value) { return Bytes(value, kWord); }
    bool Bytes(void* out, size_t size) {
        if (size > fLeft) return false;
        if (size) memcpy(out, fIn, size);
        Skip(size);
        return true;
    }
    // Points at the next size bytes without copying them.
    const char* Take(size_t size) {
        if (size > fLeft) return nullptr;
        const char* at = fIn;
        Skip(size);
        return at;
    }
    size_t Left() const { return fLeft; }

private:
    void Skip(size_t size) {
        fIn += size;
        fLeft -= size;
    }
    const char* fIn;
    size_t fLeft;
};

}  // namespace

ssize_t BMessage::FlattenedSize() const {
    size_t size = 4 * kWord;
    if (fData) {
        for (const Data::Field& field : fData->fields) size += 4 * kWord + field.nameLength;
        for (const Data::Item& item : fData->items) size += kWord + item.size;
    }
    return static_cast<ssize_t>(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const {
    if (buffer == nullptr || size < FlattenedSize()) return B_BAD_VALUE;
    Writer out(buffer);
    out.Word(kMagic);
    out.Word(kVersion);
    out.Word(what);
    out.Word(fData ? static_cast<uint32>(fData->fields.size()) : 0);
    if (!fData) return B_OK;
    for (const Data::Field& field : fData->fields) {
        out.Word(field.type);
        out.Word(field.fixedSize ? kFixedSizeFlag : 0);
        out.Word(field.nameLength);
        out.Bytes(fData->Name(field), field.nameLength);
        out.Word(field.itemCount);
        for (uint32 i = 0; i < field.itemCount; i++) {
            const Data::Item& item = fData->ItemOf(field, i);
            out.Word(item.size);
            out.Bytes(fData->BytesOf(item), item.size);
        }
    }
    return B_OK;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size) {
    MakeEmpty();
    what = 0;
    if (buffer == nullptr || size < 0) return B_BAD_VALUE;
    Reader in(buffer, static_cast<size_t>(size));
    uint32 magic, version, newWhat, fieldCount;
    if (!in.Word(&magic) || !in.Word(&version) || !in.Word(&newWhat) || !in.Word(&fieldCount)) {
        return B_BAD_VALUE;
    }
    if (magic != kMagic || version != kVersion) return B_BAD_VALUE;
    // Each field takes at least four words, so a count larger than that is a lie.
    if (fieldCount > in.Left() / (4 * kWord)) return B_BAD_VALUE;
    if (static_cast<size_t>(size) > UINT32_MAX / 2) return B_BAD_VALUE;  // offsets are 32-bit

    // The whole image is copied into the store at once; the items are found in that copy, and
    // each name is added after it with its terminating zero.
    std::unique_ptr<Data> data(Data::Make());
    data->fields.reserve(fieldCount);
    uint32 image = data->Store(buffer, static_cast<size_t>(size));
    for (uint32 i = 0; i < fieldCount; i++) {
        uint32 type, flags, nameLength, itemCount;
        if (!in.Word(&type) || !in.Word(&flags) || !in.Word(&nameLength)) return B_BAD_VALUE;
        if (nameLength > kMaxNameLength) return B_BAD_VALUE;
        const char* name = in.Take(nameLength);
        if (name == nullptr || wisp_app::HoldsZero(name, nameLength)) return B_BAD_VALUE;
        if (!in.Word(&itemCount) || itemCount > in.Left() / kWord) return B_BAD_VALUE;
        if (type == B_ANY_TYPE || (flags & ~kFixedSizeFlag) != 0) return B_BAD_VALUE;
        const uint64 key = wisp_app::NameKey(name, nameLength);
        if (data->Find(name, nameLength, key) != nullptr) return B_BAD_VALUE;  // names are unique

        // The name's copy goes after the image: the items added below point into the image.
        Data::Field& field =
            data->AddField(name, nameLength, key, type, (flags & kFixedSizeFlag) != 0);
        data->items.reserve(data->items.size() + itemCount);
        for (uint32 j = 0; j < itemCount; j++) {
            uint32 itemSize;
            const char* item = in.Word(&itemSize) ? in.Take(itemSize) : nullptr;
            if (item == nullptr) return B_BAD_VALUE;
            data->AddItem(field, image + static_cast<uint32>(item - buffer), itemSize);
        }
    }
    if (in.Left() != 0) return B_BAD_VALUE;  // trailing bytes: not one of our messages
    what = newWhat;
    if (data->fields.empty()) {
        Data::Recycle(data.release());
    } else {
        fData = std::move(data);
    }
    return B_OK;
}
