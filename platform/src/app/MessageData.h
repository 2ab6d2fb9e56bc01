// The fields of a BMessage in memory, laid out so that a small message (a trace: five fields of
// one item each, a few hundred bytes) lives in the one Data object without any further
// allocation:
//   fields  name, type and the run of items of each field, in the order first added
//   items   offset and size of each item's bytes; the items of a field are contiguous here
//   bytes   one store for every name (zero-terminated) and every item's bytes
#ifndef PLATFORM_APP_MESSAGE_DATA_H
#define PLATFORM_APP_MESSAGE_DATA_H

#include <Message.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <type_traits>
#include <vector>

namespace wisp_app {

// A vector of trivially copyable values whose first N elements live inside the object.
template <typename T, size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved with memcpy");

public:
    InlineVector() = default;
    InlineVector(const InlineVector& other) { Assign(other); }
    InlineVector& operator=(const InlineVector& other) {
        if (this != &other) {
            fSize = 0;
            Assign(other);
        }
        return *this;
    }
    ~InlineVector() {
        if (fData != fInline) free(fData);
    }

    size_t size() const { return fSize; }
    size_t capacity() const { return fCapacity; }
    bool Inline() const { return fData == fInline; }
    bool empty() const { return fSize == 0; }
    T* data() { return fData; }
    const T* data() const { return fData; }
    T& operator[](size_t index) { return fData[index]; }
    const T& operator[](size_t index) const { return fData[index]; }
    T* begin() { return fData; }
    T* end() { return fData + fSize; }
    const T* begin() const { return fData; }
    const T* end() const { return fData + fSize; }
    T& back() { return fData[fSize - 1]; }

    void clear() { fSize = 0; }
    // Keeps the first size elements; size must be within the capacity.
    void Resize(size_t size) { fSize = size; }
    void reserve(size_t capacity) {
        if (capacity > fCapacity) Grow(capacity);
    }
    void push_back(const T& value) {
        if (fSize == fCapacity) Grow(fSize + 1);
        fData[fSize++] = value;
    }
    // Appends count elements left uninitialised and gives the first of them.
    T* Extend(size_t count) {
        if (fSize + count > fCapacity) Grow(fSize + count);
        T* first = fData + fSize;
        fSize += count;
        return first;
    }
    // For an empty vector: makes it hold size elements, left uninitialised, with room for at
    // least room, and gives the first.
    T* FillEmpty(size_t size, size_t room) {
        if (room > fCapacity) Grow(room);
        fSize = size;
        return fData;
    }
    void insert(size_t at, const T& value) {
        if (fSize == fCapacity) Grow(fSize + 1);
        memmove(fData + at + 1, fData + at, (fSize - at) * sizeof(T));
        fData[at] = value;
        fSize++;
    }
    void erase(size_t first, size_t last) {
        memmove(fData + first, fData + last, (fSize - last) * sizeof(T));
        fSize -= last - first;
    }

private:
    void Assign(const InlineVector& other) {
        reserve(other.fSize);
        if (other.fSize) memcpy(fData, other.fData, other.fSize * sizeof(T));
        fSize = other.fSize;
    }
    // At least doubles, so that appending stays amortised constant.
    void Grow(size_t wanted) {
        size_t capacity = fCapacity * 2 > wanted ? fCapacity * 2 : wanted;
        T* grown = static_cast<T*>(malloc(capacity * sizeof(T)));
        if (grown == nullptr) throw std::bad_alloc();
        if (fSize) memcpy(grown, fData, fSize * sizeof(T));
        if (fData != fInline) free(fData);
        fData = grown;
        fCapacity = capacity;
    }

    T* fData = fInline;
    size_t fSize = 0;
    size_t fCapacity = N;
    T fInline[N];
};

// Names and small items are a few bytes long: a call into the C library for each would cost
// more than the work. These loop inline below kSmall bytes.
constexpr size_t kSmall = 32;

inline size_t NameLength(const char* name) {
    size_t length = 0;
    while (name[length] != '\0') length++;
    return length;
}

inline bool SameBytes(const char* a, const char* b, size_t size) {
    if (size > kSmall) return memcmp(a, b, size) == 0;
    for (size_t i = 0; i < size; i++) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// Whether any byte of the word is zero: a zero byte alone turns its top bit on here.
inline bool WordHoldsZero(uint64 word) {
    return ((word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL) != 0;
}

// Eight bytes at a time, the last eight overlapping the ones before when the size is no
// multiple of eight; four to seven bytes as two words of four that overlap.
inline bool HoldsZero(const char* bytes, size_t size) {
    if (size > kSmall) return memchr(bytes, '\0', size) != nullptr;
    if (size >= 8) {
        uint64 word;
        for (size_t at = 0; at + 8 < size; at += 8) {
            memcpy(&word, bytes + at, 8);
            if (WordHoldsZero(word)) return true;
        }
        memcpy(&word, bytes + size - 8, 8);
        return WordHoldsZero(word);
    }
    if (size >= 4) {
        uint32 low, high;
        memcpy(&low, bytes, 4);
        memcpy(&high, bytes + size - 4, 4);
        return WordHoldsZero((static_cast<uint64>(high) << 32) | low);
    }
    for (size_t i = 0; i < size; i++) {
        if (bytes[i] == '\0') return true;
    }
    return false;
}

// Up to kSmall bytes as two moves of a fixed width that overlap in the middle: the compiler
// makes each a single load and store.
inline void CopyBytes(char* to, const char* from, size_t size) {
    if (size > kSmall) {
        memcpy(to, from, size);
    } else if (size >= 16) {
        memcpy(to, from, 16);
        memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
        memcpy(to, from, 8);
        memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        memcpy(to, from, 4);
        memcpy(to + size - 4, from + size - 4, 4);
    } else {
        for (size_t i = 0; i < size; i++) to[i] = from[i];
    }
}

// The first eight bytes of a name (zeros after a shorter one), so that comparing two names
// mostly takes one comparison of integers, which the processor predicts well. Built in a
// register from loads of the name's own bytes: bytes stored one by one into a key that is then
// loaded whole would stall the load until the stores retire.
inline uint64 NameKey(const char* name, size_t length) {
    if (length >= 8) {
        uint64 key;
        memcpy(&key, name, 8);
        return key;
    }
    if (length >= 4) {
        // Two loads that overlap in the middle: the shared bytes are the same in both.
        uint32 low, high;
        memcpy(&low, name, 4);
        memcpy(&high, name + length - 4, 4);
        return static_cast<uint64>(low) | (static_cast<uint64>(high) << (8 * (length - 4)));
    }
    uint64 key = 0;
    for (size_t i = 0; i < length; i++) {
        key |= static_cast<uint64>(static_cast<uint8>(name[i])) << (8 * i);
    }
    return key;
}

// The length of a zero-terminated name and its NameKey, from one walk over its first bytes (a
// name is mostly a few bytes long: measuring it and then reading it again cost twice).
inline uint64 MeasureName(const char* name, size_t* length) {
    uint64 key = 0;
    size_t i = 0;
    for (; i < 8 && name[i] != '\0'; i++) {
        key |= static_cast<uint64>(static_cast<uint8>(name[i])) << (8 * i);
    }
    *length = i < 8 ? i : 8 + NameLength(name + 8);
    return key;
}

// The emptied Data that this thread keeps for its next message, and whether it may keep one
// now (Message.cpp).
extern __thread void* tSpare __attribute__((tls_model("initial-exec"), visibility("hidden")));
extern __thread bool tSpareOpen __attribute__((tls_model("initial-exec"), visibility("hidden")));

// The flag of a field whose items are all of one size, as flattened.
constexpr uint32 kFixedSizeFlag = 1;

// Bytes that Unflatten keeps readable past the end of an image: the words that open a field or
// an item, and a short name as one word, are read before their lengths are checked.
constexpr size_t kImagePadding = 32;

// NameKey of a name in an image, and whether the name holds a zero byte; eight bytes from the
// name's start must be readable. A short name is one load, masked: its key, and with ones
// above it, the test for a zero.
inline uint64 NameKeyAt(const char* name, size_t length, bool* holdsZero) {
    uint64 word;
    memcpy(&word, name, 8);
    if (length >= 8) {
        *holdsZero = HoldsZero(name, length);
        return word;
    }
    const uint64 mask = (1ULL << (8 * length)) - 1;
    *holdsZero = WordHoldsZero(word | ~mask);
    return word & mask;
}

}  // namespace wisp_app

// Hidden: used by the Message sources alone, so their calls to it need no PLT.
struct __attribute__((visibility("hidden"))) BMessage::Data {
    struct Item {
        uint32 offset;  // into bytes
        uint32 size;
    };
    struct Field {
        type_code type;
        uint32 flags;       // as flattened: wisp_app::kFixedSizeFlag or 0
        uint32 nameOffset;  // into bytes, zero-terminated there
        uint32 nameLength;
        uint64 nameKey;    // wisp_app::NameKey of the name
        uint32 firstItem;  // into items
        uint32 itemCount;
    };

    // Unflatten writes a Field as four words and an Item as one.
    static_assert(sizeof(Field) == 32 && offsetof(Field, flags) == 4 &&
                      offsetof(Field, nameOffset) == 8 && offsetof(Field, nameLength) == 12 &&
                      offsetof(Field, nameKey) == 16 && offsetof(Field, firstItem) == 24 &&
                      offsetof(Field, itemCount) == 28 && sizeof(Item) == 8 &&
                      offsetof(Item, size) == 4,
                  "the layout that Unflatten writes");

    wisp_app::InlineVector<Field, 6> fields;
    wisp_app::InlineVector<Item, 6> items;
    wisp_app::InlineVector<char, 448> bytes;
    size_t unusedBytes = 0;  // of removed names and items, given back by Compact
    // For a message of more than kFieldsWithoutIndex fields, a hash table of their names (field
    // index + 1; 0: empty), so that finding a field stays constant in time. Kept up to date by
    // every change, never made by a lookup: a const message is read by several threads at once.
    std::vector<uint32> nameIndex;
    static constexpr size_t kFieldsWithoutIndex = 16;

    const char* Name(const Field& field) const { return bytes.data() + field.nameOffset; }
    const Item& ItemOf(const Field& field, size_t index) const {
        return items[field.firstItem + index];
    }
    const char* BytesOf(const Item& item) const { return bytes.data() + item.offset; }

    // A Data for a new message: this thread's spare if it has one.
    static Data* Make() {
        Data* spare = static_cast<Data*>(wisp_app::tSpare);
        if (spare == nullptr) return new Data;  // default-initialised: the inline room stays as is
        wisp_app::tSpare = nullptr;
        return spare;
    }
    // The end of a message's Data: kept emptied as this thread's spare when there is room for
    // one, freed otherwise (Message.cpp).
    static void Recycle(Data* data) {
        if (data == nullptr) return;
        if (wisp_app::tSpareOpen && wisp_app::tSpare == nullptr && data->Reusable()) {
            data->fields.clear();
            data->items.clear();
            data->bytes.clear();
            data->nameIndex.clear();
            data->unusedBytes = 0;
            wisp_app::tSpare = data;
            return;
        }
        RecycleSlowly(data);
    }
    // Whether the Data is small enough to be kept as a spare, with the room it grew onto the
    // heap (a few kilobytes at most), so that the next message of its size allocates nothing.
    static constexpr size_t kSpareFields = 32;
    static constexpr size_t kSpareItems = 64;
    static constexpr size_t kSpareBytes = 4096;
    bool Reusable() const {
        return fields.capacity() <= kSpareFields && items.capacity() <= kSpareItems &&
               bytes.capacity() <= kSpareBytes && nameIndex.capacity() <= 4 * kSpareFields;
    }

    Field* Find(const char* name) {
        if (Field* own = FindOwnName(name)) return own;
        size_t length;
        const uint64 key = wisp_app::MeasureName(name, &length);
        return Find(name, length, key);
    }
    // A name that GetInfo handed out points at a field's own name in the store: such a field is
    // found by its offset alone, with no hash and no comparison of text (see Message.cpp).
    // NULL for any other pointer, which is then looked up by its text.
    Field* FindOwnName(const char* name) {
        return fields.size() > kFieldsWithoutIndex ? FindByNameOffset(name) : nullptr;
    }
    // Remembers, for this thread, the field that GetInfo has just handed out.
    void NoteHandedOut(size_t field) const;
    Field* Find(const char* name, size_t length, uint64 key) {
        if (!nameIndex.empty()) return FindIndexed(name, length);
        for (Field& field : fields) {
            if (field.nameKey == key && Named(field, name, length)) return &field;
        }
        return nullptr;
    }
    // Whether the field has this name, its key being known to match.
    bool Named(const Field& field, const char* name, size_t length) const {
        return field.nameLength == length &&
               (length <= 8 || wisp_app::SameBytes(Name(field) + 8, name + 8, length - 8));
    }
    const Field* Find(const char* name) const { return const_cast<Data*>(this)->Find(name); }

    // Copies bytes into the store and gives their offset.
    uint32 Store(const void* data, size_t size) {
        if (bytes.size() + size > UINT32_MAX) throw std::bad_alloc();  // offsets are 32-bit
        uint32 offset = static_cast<uint32>(bytes.size());
        // The bytes may be the message's own (an item found in it, added again): growing the
        // store moves them.
        const char* source = static_cast<const char*>(data);
        bool own = size && source >= bytes.begin() && source < bytes.end();
        size_t ownOffset = own ? static_cast<size_t>(source - bytes.begin()) : 0;
        char* at = bytes.Extend(size);
        if (own) source = bytes.data() + ownOffset;
        wisp_app::CopyBytes(at, source, size);
        return offset;
    }

    // Adds a field without items; the name must not be in use, nameKey is its
    // wisp_app::NameKey.
    Field& AddField(const char* name, size_t nameLength, uint64 nameKey, type_code type,
                    bool fixedSize) {
        uint32 nameOffset = Store(name, nameLength);
        bytes.push_back('\0');
        // Written in place: a temporary copied in would be stored in parts and loaded whole,
        // which the processor cannot forward.
        Field& field = *fields.Extend(1);
        field.type = type;
        field.flags = fixedSize ? wisp_app::kFixedSizeFlag : 0;
        field.nameOffset = nameOffset;
        field.nameLength = static_cast<uint32>(nameLength);
        field.nameKey = nameKey;
        field.firstItem = static_cast<uint32>(items.size());
        field.itemCount = 0;
        IndexNewField();
        return field;
    }

    // Appends an item to the field (items of later fields move up one place).
    void AddItem(Field& field, uint32 offset, uint32 size) {
        if (field.firstItem + field.itemCount != items.size()) {
            InsertItem(field, offset, size);
            return;
        }
        Item& item = *items.Extend(1);
        item.offset = offset;
        item.size = size;
        field.itemCount++;
    }
    void RemoveField(Field& field);
    void RemoveItem(Field& field, uint32 index);

    // Enters the field just added into the name index, once there are enough fields for one.
    void IndexNewField() {
        if (fields.size() > kFieldsWithoutIndex) IndexLastField();
    }

    // For a message being read, whose fields are all in place but only those before index are
    // filled in yet: whether an earlier field has the name of the field at index. The second
    // enters the field into the name index (making it on the first call) unless it has.
    bool NameTaken(size_t index) const;
    bool IndexUniqueName(size_t index);

    // Reads a flattened message into this empty Data (see MessageFlatten.cpp); false, leaving
    // it to be discarded, when the bytes are not a well-formed message.
    bool ReadImage(const char* buffer, size_t size, uint32* what);
    // The fields from index on, of any shape, the first at offset into the image; before
    // them, index fields of one item each.
    bool ReadFields(size_t index, size_t offset);
    // Records the number of items and the bytes of the store that hold neither.
    void Finish(size_t itemCount);

private:
    static void RecycleSlowly(Data* data);
    Field* FindByNameOffset(const char* name);
    void InsertItem(Field& field, uint32 offset, uint32 size);
    Field* FindIndexed(const char* name, size_t length);
    // Enters the last field, or indexes every field anew when the table is too small for them.
    void IndexLastField();
    // Rewrites the store without the bytes of removed names and items, once they are most of it.
    void CompactIfWasteful();
};

#endif  // PLATFORM_APP_MESSAGE_DATA_H
