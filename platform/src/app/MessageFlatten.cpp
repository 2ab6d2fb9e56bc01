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

// A little-endian word of the image.
inline uint32 LoadWord(const char* at) {
    uint32 word;
    memcpy(&word, at, kWord);
    return word;
}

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

// One of 64 bits for a name's key: a field whose bit no earlier field has set cannot share its
// name, so that most fields are found unique without a look at the others.
inline uint64 KeyBit(uint64 key) { return 1ULL << ((key * 0x9E3779B97F4A7C15ULL) >> 58); }

// One pass over the bytes checks every length and builds the fields and items as it goes; they
// point into a copy of the bytes, which becomes the store. Each name is made zero-terminated in
// place, over the first byte of the item count that follows it. Lengths are read from the
// caller's bytes; names, and so their keys and the check for zeros, from the copy, so that
// what is stored holds whatever happens to the caller's bytes meanwhile.
bool BMessage::Data::ReadImage(const char* buffer, size_t size, uint32* what) {
    if (size < 4 * kWord || size > UINT32_MAX / 2) return false;  // offsets are 32-bit
    uint32 header[4];
    memcpy(header, buffer, sizeof(header));
    if (header[0] != kMagic || header[1] != kVersion) return false;
    const uint32 fieldCount = header[3];
    // Each field takes at least four words, so a count larger than that is a lie.
    if (fieldCount > (size - sizeof(header)) / (4 * kWord)) return false;

    bytes.reserve(size + wisp_app::kImagePadding);
    char* const image = bytes.Extend(size);
    memcpy(image, buffer, size);
    memset(image + size, 0, wisp_app::kImagePadding);     // in the reserved room, for NameKeyAt
    Field* const firstField = fields.Extend(fieldCount);  // bounded by the size, as above
    const char* at = buffer + sizeof(header);
    size_t left = size - sizeof(header);
    uint64 seenBits = 0;
    for (uint32 i = 0; i < fieldCount; i++) {
        if (left < 4 * kWord) return false;
        const uint32 type = LoadWord(at);
        const uint32 flags = LoadWord(at + kWord);
        const uint32 nameLength = LoadWord(at + 2 * kWord);
        left -= 4 * kWord;  // the three words above and the item count
        if (nameLength > kMaxNameLength || nameLength > left) return false;
        const uint32 nameOffset = static_cast<uint32>(at + 3 * kWord - buffer);
        const uint32 itemCount = LoadWord(buffer + nameOffset + nameLength);
        at = buffer + nameOffset + nameLength + kWord;
        left -= nameLength;
        if ((itemCount > left / kWord) | (type == B_ANY_TYPE) | (flags > kFixedSizeFlag)) {
            return false;
        }
        char* const name = image + nameOffset;
        bool holdsZero;
        const uint64 key = wisp_app::NameKeyAt(name, nameLength, &holdsZero);
        if (holdsZero) return false;

        Field& field = firstField[i];
        field.type = type;
        field.fixedSize = flags != 0;
        field.nameOffset = nameOffset;
        field.nameLength = nameLength;
        field.nameKey = key;
        field.firstItem = static_cast<uint32>(items.size());
        field.itemCount = itemCount;
        // Names are unique: among the first fields by their keys, then by the name index.
        if (i < kFieldsWithoutIndex) {
            const uint64 bit = KeyBit(key);
            if ((seenBits & bit) != 0 && NameTaken(i)) return false;
            seenBits |= bit;
        } else if (!IndexUniqueName(i)) {
            return false;
        }
        name[nameLength] = '\0';

        Item* item = items.Extend(itemCount);  // bounded by the bytes left, as above
        for (uint32 j = 0; j < itemCount; j++, item++) {
            if (left < kWord) return false;
            const uint32 itemSize = LoadWord(at);
            left -= kWord;
            if (itemSize > left) return false;
            item->offset = static_cast<uint32>(at + kWord - buffer);
            item->size = itemSize;
            at += kWord + itemSize;
            left -= itemSize;
        }
    }
    if (left != 0) return false;  // trailing bytes: not one of our messages
    // What is neither a name with its zero nor an item's bytes: the header, and per field its
    // words less the byte of the zero, and per item its size.
    unusedBytes = 4 * kWord + (4 * kWord - 1) * fieldCount + kWord * items.size();
    *what = header[2];
    return true;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size) {
    // Both Datas go back on every way out unless kept: the old contents after the new are read
    // (the bytes may be an item of this very message), the new ones on failure.
    struct Pending {
        Data* data;
        ~Pending() { Data::Recycle(data); }
    };
    what = 0;
    Pending old{fData.release()};
    if (buffer == nullptr || size < 0) return B_BAD_VALUE;
    Pending fresh{Data::Make()};
    uint32 newWhat = 0;
    if (!fresh.data->ReadImage(buffer, static_cast<size_t>(size), &newWhat)) return B_BAD_VALUE;
    what = newWhat;
    if (!fresh.data->fields.empty()) {
        fData.reset(fresh.data);
        fresh.data = nullptr;
    }
    return B_OK;
}
