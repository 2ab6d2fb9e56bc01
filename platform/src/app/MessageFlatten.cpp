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

// Two words as one, the first in the low half: as they lie in the image and in a Field.
constexpr uint64 Pair(uint32 low, uint32 high) {
    return static_cast<uint64>(low) | static_cast<uint64>(high) << 32;
}
inline uint64 LoadPair(const char* at) {
    uint64 pair;
    memcpy(&pair, at, sizeof(pair));
    return pair;
}
inline void StorePair(char* at, uint64 pair) { memcpy(at, &pair, sizeof(pair)); }
inline void StoreWord(char* at, uint32 word) { memcpy(at, &word, sizeof(word)); }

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
        out.Word(field.flags);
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

// One of 64 bits for a name: a field whose bit no earlier field has set cannot share its name,
// so that most fields are found unique without a look at the others. Made from the name's key,
// and for a name longer than its key from its last eight bytes too: names that share their
// first eight bytes (numbered ones, say) would all have one bit otherwise.
inline uint64 NameBitIndex(const char* name, size_t length, uint64 key) {
    if (length > 8) key ^= LoadPair(name + length - 8) * 0xC2B2AE3D27D4EB4FULL;
    return (key * 0x9E3779B97F4A7C15ULL) >> 58;
}

namespace {

// What the quick loop of ReadImage carries from one field to the next.
struct QuickState {
    char* image;
    size_t size;
    size_t at;  // offset of the field, never past the size
    // Whether a name of these low six bits came before. Entry 0 is set from the start: a zero
    // byte, which no name may be, stops the quick loop as a repeated name would (so do the
    // rare names whose low six bits are zero, which the general loop then reads).
    bool seen[64];
};

// A field of a one-byte name and one item, when there is no doubt about it: writes the Field
// (four words) and its Item (one), in the layout that MessageData.h pins. False for any other
// field, or one whose name might repeat an earlier one (its low six bits seen before), leaving
// the image and the state as they were: the general loop reads that field anew and writes its
// Field and Items over these. The padding after the image covers every word read here before
// the lengths are found to fit. With the name's length a constant, where the next field starts
// depends on one load (the item's size), not two.
inline bool ReadQuickField(QuickState& state, char* field, char* item, size_t index) {
    constexpr size_t kName = 3 * kWord;
    constexpr size_t kItem = kName + 1 + 2 * kWord;
    const char* const at = state.image + state.at;
    const uint32 itemSize = LoadWord(at + kItem - kWord);
    const uint8 name = static_cast<uint8>(at[kName]);
    // Written before the checks, so that the compiler needs no register to keep them for after.
    StorePair(field, LoadPair(at));  // the type code and the flags
    StoreWord(field + 8, static_cast<uint32>(state.at + kName));
    StoreWord(field + 12, 1);
    StorePair(field + 16, uint64{name});  // the name's key
    StoreWord(field + 24, static_cast<uint32>(index));
    StoreWord(field + 28, 1);
    // Its two words as one: stored one by one, they come out as vector shuffles.
    StorePair(item, Pair(static_cast<uint32>(state.at + kItem), itemSize));

    const size_t next = state.at + kItem + itemSize;  // no wrap: the size is below 2^31
    if (LoadWord(at + 2 * kWord) != 1 || LoadWord(at + kName + 1) != 1 || next > state.size ||
        LoadWord(at) == B_ANY_TYPE || LoadWord(at + kWord) > wisp_app::kFixedSizeFlag) {
        return false;
    }
    bool& seen = state.seen[name & 63];
    if (seen) return false;
    seen = true;
    state.image[state.at + kName + 1] = '\0';
    state.at = next;
    return true;
}

}  // namespace

// Reading an image: Unflatten copies the bytes, and one pass over the copy, which becomes the
// store, checks every length and builds the fields and items as it goes. Everything is read
// from the copy, so what is kept is what was checked, whatever happens to the caller's bytes
// meanwhile. Each name is made zero-terminated in place, over the first byte of the item count
// that follows it. The pass keeps its state in locals: a store through a char pointer (that
// zero) could be any member, which the compiler would then load again for every field.
//
// Fields of a trace's shape (a name of one byte, one item, among the first sixteen) take a quick
// loop with no call in it, so that its state stays in registers. It stops before the first
// field of another shape, or any doubt, and ReadFields goes on from there with every case and
// check. Inline: Unflatten is its one caller.
inline bool BMessage::Data::ReadImage(const char* buffer, size_t size, uint32* what) {
    if (size < 4 * kWord || size > UINT32_MAX / 2) return false;  // offsets are 32-bit
    uint32 header[4];
    memcpy(header, buffer, sizeof(header));
    if (header[0] != kMagic || header[1] != kVersion) return false;
    const uint32 fieldCount = header[3];
    // Each field takes at least four words, so a count larger than that is a lie.
    if (fieldCount > (size - sizeof(header)) / (4 * kWord)) return false;

    char* const image = bytes.FillEmpty(size, size + wisp_app::kImagePadding);
    memcpy(image, buffer, size);
    memset(image + size, 0, wisp_app::kImagePadding);  // in the reserved room
    *what = header[2];
    Field* const field = fields.FillEmpty(fieldCount, fieldCount);  // bounded, as above
    // Each quick field has one item.
    const size_t quick = fieldCount < kFieldsWithoutIndex ? fieldCount : kFieldsWithoutIndex;
    items.reserve(quick);
    Item* const item = items.data();
    QuickState state{image, size, sizeof(header), {true}};
    size_t done = 0;
    while (done < quick && ReadQuickField(state, reinterpret_cast<char*>(field + done),
                                          reinterpret_cast<char*>(item + done), done)) {
        done++;
    }
    if (done < fieldCount) return ReadFields(done, state.at);
    if (state.at != size) return false;  // trailing bytes: not one of our messages
    Finish(done);
    return true;
}

// The fields from index on, of any shape, with every check; offset is where the first starts.
__attribute__((noinline)) bool BMessage::Data::ReadFields(size_t index, size_t offset) {
    uint64 seenBits = 0;
    for (size_t i = 0; i < index; i++) {
        const Field& field = fields[i];
        seenBits |= uint64{1} << NameBitIndex(Name(field), field.nameLength, field.nameKey);
    }
    char* const image = bytes.data();
    const size_t size = bytes.size();
    size_t at = offset;  // never past the size
    Field* const firstField = fields.data();
    Item* itemBase = items.data();
    size_t itemCount = index;  // the quick fields before have one each
    for (size_t fieldIndex = index; fieldIndex < fields.size(); fieldIndex++) {
        // The three words that open a field may lie in the padding; they are used only once
        // the lengths are found to fit.
        const uint32 type = LoadWord(image + at);
        const uint32 flags = LoadWord(image + at + kWord);
        const uint32 nameLength = LoadWord(image + at + 2 * kWord);
        if ((nameLength > kMaxNameLength) | (nameLength + size_t{4 * kWord} > size - at)) {
            return false;
        }
        const size_t name = at + 3 * kWord;
        const uint32 fieldItems = LoadWord(image + name + nameLength);
        at = name + nameLength + kWord;
        if ((type == B_ANY_TYPE) | (flags > wisp_app::kFixedSizeFlag) |
            (fieldItems > (size - at) / kWord)) {
            return false;
        }
        bool holdsZero;
        const uint64 key = wisp_app::NameKeyAt(image + name, nameLength, &holdsZero);
        if (holdsZero) return false;
        if (fieldItems > items.capacity() - itemCount) {  // bounded by the size, as above
            items.Resize(itemCount);
            items.reserve(itemCount + fieldItems);
            itemBase = items.data();
        }

        Field& field = firstField[fieldIndex];
        field.type = type;
        field.flags = flags;
        field.nameOffset = static_cast<uint32>(name);
        field.nameLength = nameLength;
        field.nameKey = key;
        field.firstItem = static_cast<uint32>(itemCount);
        field.itemCount = fieldItems;
        // Names are unique: among the first fields by their keys, then by the name index.
        if (fieldIndex < kFieldsWithoutIndex) {
            const uint64 bit = uint64{1} << NameBitIndex(image + name, nameLength, key);
            if ((seenBits & bit) != 0 && NameTaken(fieldIndex)) return false;
            seenBits |= bit;
        } else if (!IndexUniqueName(fieldIndex)) {
            return false;
        }
        image[name + nameLength] = '\0';

        // A size word may lie in the padding; it is used only once it is found to fit.
        for (Item* item = itemBase + itemCount; item != itemBase + itemCount + fieldItems; item++) {
            const uint32 itemSize = LoadWord(image + at);
            if (itemSize + size_t{kWord} > size - at) return false;
            item->offset = static_cast<uint32>(at + kWord);
            item->size = itemSize;
            at += kWord + itemSize;
        }
        itemCount += fieldItems;
    }
    if (at != size) return false;  // trailing bytes: not one of our messages
    Finish(itemCount);
    return true;
}

// What is neither a name with its zero nor an item's bytes: the header, and per field its words
// less the byte of the zero, and per item its size.
inline void BMessage::Data::Finish(size_t itemCount) {
    items.Resize(itemCount);
    unusedBytes = 4 * kWord + (4 * kWord - 1) * fields.size() + kWord * itemCount;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size) {
    // Both Datas go back on every way out unless kept, an exception included; the old contents
    // only after the new are read (the bytes may be an item of this very message).
    struct Pending {
        Data* data;
        ~Pending() { Data::Recycle(data); }
    };
    Pending old{fData.release()};
    what = 0;
    if (buffer == nullptr || size < 0) return B_BAD_VALUE;
    Pending fresh{Data::Make()};
    uint32 newWhat;
    if (!fresh.data->ReadImage(buffer, static_cast<size_t>(size), &newWhat)) return B_BAD_VALUE;
    what = newWhat;
    if (!fresh.data->fields.empty()) {
        fData.reset(fresh.data);
        fresh.data = nullptr;
    }
    return B_OK;
}
