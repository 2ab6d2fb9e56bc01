// BMessage: fields of typed items, and the typed Add/Find shorthands over AddData/FindData.
#include <Entry.h>
#include <Message.h>
#include <Rect.h>
#include <string.h>

#include "app/MessageData.h"

// Keeps a BMessage as its what code plus an optional Data with three linked stores: fields (name
// and type), items (offset and size) and bytes, where names and item contents lie together. The
// items of one field are adjacent, so inserting or removing one shifts firstItem of the fields
// behind it. The typed Add calls end in AddData and the typed Find calls in FindData, which look
// the field up by name. Removal leaves dead bytes that compaction later squeezes out. An emptied
// Data can be kept per thread for reuse.
void BMessage::Data::InsertItem(Field& field, uint32 offset, uint32 size) {
    // One past the field's last item: with firstItem 2 and itemCount 3 the new item goes to 5, and
    // a field that began at 5 now begins at 6.
    uint32 at = field.firstItem + field.itemCount;
    items.insert(at, Item{offset, size});
    for (Field& later : fields) {
        // The field itself is excepted because, while it has no items, its own firstItem equals at
        // and would be moved off the item just inserted.
        if (later.firstItem >= at && &later != &field) later.firstItem++;
    }
    field.itemCount++;
}

namespace {
// Hashes exactly length bytes, so the name needs no terminating zero. The unsigned cast gives
// bytes above 127 the same hash whether char is signed or not.
uint32 HashName(const char* name, size_t length) {
    uint32 hash = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ static_cast<unsigned char>(name[i])) * 16777619u;
    return hash;
}
}  // namespace

// Kept at most half full, so that a probe ends soon at an empty slot.
void BMessage::Data::IndexLastField() {
    // Rebuilds the whole table once it has fewer than two slots per field. With 33 fields a table
    // of 64 is too small (64 < 66); doubling up to at least 132 gives 256 slots, which then last
    // up to 128 fields. An empty table takes this path too.
    if (nameIndex.size() < 2 * fields.size()) {
        size_t size = 64;
        while (size < 4 * fields.size()) size *= 2;
        // A slot holds the field's index plus one, so that 0 can mark an empty slot. The size is a
        // power of two, which lets the mask stand in for a modulo and wrap the probe around.
        nameIndex.assign(size, 0);
        for (size_t i = 0; i < fields.size(); i++) {
            size_t slot = HashName(Name(fields[i]), fields[i].nameLength) & (size - 1);
            while (nameIndex[slot] != 0) slot = (slot + 1) & (size - 1);
            nameIndex[slot] = static_cast<uint32>(i + 1);
        }
        return;
    }
    // The table is large enough, so just the newest field is entered; the earlier ones have to be
    // in it already.
    const Field& field = fields.back();
    size_t mask = nameIndex.size() - 1;
    size_t slot = HashName(Name(field), field.nameLength) & mask;
    while (nameIndex[slot] != 0) slot = (slot + 1) & mask;
    nameIndex[slot] = static_cast<uint32>(fields.size());
}

// Compares the field with the ones before it, not with later ones. The nameKey comparison rejects
// most differing names before Named looks at the characters.
bool BMessage::Data::NameTaken(size_t index) const {
    const Field& field = fields[index];
    for (size_t i = 0; i < index; i++) {
        if (fields[i].nameKey == field.nameKey && Named(fields[i], Name(field), field.nameLength)) {
            return true;
        }
    }
    return false;
}

// Enters the field at index unless a field already in the table has the same name; then it returns
// false and leaves the table as it was. When the table is still empty, the fields before index are
// entered without a check, so their names must already be known to differ.
bool BMessage::Data::IndexUniqueName(size_t index) {
    const size_t mask = nameIndex.size() - 1;
    if (nameIndex.empty()) {
        // Sized for every field the message will have, as IndexLastField keeps it.
        size_t size = 64;
        while (size < 4 * fields.size()) size *= 2;
        nameIndex.assign(size, 0);
        for (size_t i = 0; i < index; i++) {
            size_t slot = HashName(Name(fields[i]), fields[i].nameLength) & (size - 1);
            while (nameIndex[slot] != 0) slot = (slot + 1) & (size - 1);
            nameIndex[slot] = static_cast<uint32>(i + 1);
        }
        // Starts over with the table filled, because the mask above was computed from the empty
        // one.
        return IndexUniqueName(index);
    }
    const Field& field = fields[index];
    size_t slot = HashName(Name(field), field.nameLength) & mask;
    for (; nameIndex[slot] != 0; slot = (slot + 1) & mask) {
        const Field& other = fields[nameIndex[slot] - 1];
        if (other.nameKey == field.nameKey && Named(other, Name(field), field.nameLength)) {
            return false;
        }
    }
    nameIndex[slot] = static_cast<uint32>(index + 1);
    return true;
}

// Needs a table that is not empty. An empty slot proves the name absent, because insertion takes
// the first empty slot on the same path and removing a field rebuilds the table instead of
// clearing single slots.
BMessage::Data::Field* BMessage::Data::FindIndexed(const char* name, size_t length) {
    const size_t mask = nameIndex.size() - 1;
    const uint64 key = wisp_app::NameKey(name, length);
    for (size_t slot = HashName(name, length) & mask; nameIndex[slot] != 0;
         slot = (slot + 1) & mask) {
        Field& field = fields[nameIndex[slot] - 1];
        if (field.nameKey == key && Named(field, name, length)) {
            return &field;
        }
    }
    return nullptr;
}

namespace {
// The field of the message that this thread's last GetInfo by index handed out: a reader that
// walks the fields by index and then finds each by the name it got (as the inspectors do)
// finds it here at once. Only a guess, checked against the message as it is now.
__attribute__((tls_model("initial-exec"))) __thread const void* tHandedOutData = nullptr;
__attribute__((tls_model("initial-exec"))) __thread size_t tHandedOutField = 0;
}  // namespace

// Remembers the address just for comparison: FindByNameOffset does not read through it, so it may
// outlast the Data it came from.
void BMessage::Data::NoteHandedOut(size_t field) const {
    tHandedOutData = this;
    tHandedOutField = field;
}

// Finds a field from the address of its name, without comparing characters. It works for a pointer
// that GetInfo handed out from this same store; nullptr does not mean the name is absent, since an
// equal name held elsewhere in memory gives nullptr too.
BMessage::Data::Field* BMessage::Data::FindByNameOffset(const char* name) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(name);
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes.data());
    // The addresses are compared as integers, because ordering pointers into unrelated objects is
    // not defined by the language.
    if (at < start || at >= start + bytes.size()) return nullptr;
    const uint32 offset = static_cast<uint32>(at - start);
    // The remembered index may be stale after a removal or a reused Data, hence the checks of
    // owner, range and offset before it is believed.
    if (tHandedOutData == this && tHandedOutField < fields.size() &&
        fields[tHandedOutField].nameOffset == offset) {
        return &fields[tHandedOutField];
    }
    // Names are stored in the order of their fields: the last field whose name starts at or
    // before the offset, by halving without a branch to mispredict.
    Field* field = fields.begin();
    // For name offsets 0, 10, 20, 30, 40 and offset 30: count 5 steps to the field at 20, count 3
    // steps to the one at 30, count 2 stays there because 40 is larger, and count 1 ends the loop.
    for (size_t count = fields.size(); count > 1;) {
        const size_t half = count / 2;
        field = field[half].nameOffset <= offset ? field + half : field;
        count -= half;
    }
    // An offset in the middle of a name or inside an item's bytes lands on the preceding field and
    // is turned down here.
    return field->nameOffset == offset ? field : nullptr;
}

// Each thread keeps one emptied Data for the next message it makes, so that a thread that
// builds or reads one message after another (a trace, a viewer) allocates none. A Data that
// grew larger than Data::Reusable allows is freed instead. Plain thread-locals: they stay readable
// after the cleanup below has run, when a message is destroyed late in the thread's exit.
namespace wisp_app {
__attribute__((tls_model("initial-exec"))) __thread void* tSpare = nullptr;
__attribute__((tls_model("initial-exec"))) __thread bool tSpareOpen = false;
}  // namespace wisp_app

namespace {
// Set when the thread's cleanup runs; from then on RecycleSlowly deletes what it gets, as nothing
// would free a new spare.
__attribute__((tls_model("initial-exec"))) __thread bool tSpareClosed = false;

struct SpareCleanup {
    void (*close)() = nullptr;
    ~SpareCleanup() {
        // The flags change before close frees the spare, so that a message destroyed later in the
        // exit does not park its Data again.
        tSpareClosed = true;
        wisp_app::tSpareOpen = false;
        // Null when this thread has not registered a cleanup through RecycleSlowly.
        if (close) close();
    }
};
thread_local SpareCleanup tSpareCleanup;
}  // namespace

// Takes ownership of data. It deletes it when the thread's cleanup has already run, when a spare
// is already held, or when data is too large to keep; otherwise it registers the cleanup and opens
// the spare slot.
void BMessage::Data::RecycleSlowly(Data* data) {
    if (tSpareClosed || wisp_app::tSpare != nullptr || !data->Reusable()) {
        delete data;
        return;
    }
    // The first message of this thread: constructs its cleanup, so that the destructor of the
    // cleanup frees the spare at thread exit.
    tSpareCleanup.close = [] {
        delete static_cast<Data*>(wisp_app::tSpare);
        wisp_app::tSpare = nullptr;
    };
    // Opened after the cleanup is registered, so that a spare parked from now on has something to
    // free it.
    wisp_app::tSpareOpen = true;
    Recycle(data);
}

// Drops the item's entry but leaves its bytes in the store, counted as unused. A field left
// without items stays in the list; RemoveData then removes it.
void BMessage::Data::RemoveItem(Field& field, uint32 index) {
    uint32 at = field.firstItem + index;
    unusedBytes += items[at].size;
    items.erase(at, at + 1);
    for (Field& later : fields) {
        // Strictly greater, so that removing a field's first item leaves its own firstItem alone:
        // with items 2 to 4, removing index 0 keeps 2 while the next field goes from 5 to 4.
        if (later.firstItem > at) later.firstItem--;
    }
    field.itemCount--;
    CompactIfWasteful();
}

void BMessage::Data::RemoveField(Field& field) {
    // Copied out first, because after fields.erase the reference field no longer denotes the
    // removed field.
    uint32 first = field.firstItem;
    uint32 count = field.itemCount;
    for (uint32 i = first; i < first + count; i++) unusedBytes += items[i].size;
    // The extra byte is the zero stored after the name.
    unusedBytes += field.nameLength + 1;
    items.erase(first, first + count);
    size_t index = static_cast<size_t>(&field - fields.data());
    fields.erase(index, index + 1);
    for (Field& later : fields) {
        if (later.firstItem > first) later.firstItem -= count;
    }
    // The indexes of the later fields have changed: the table is made anew.
    nameIndex.clear();
    // The table was just cleared, so this call enters all the remaining fields, not just the last.
    // With few fields it stays empty.
    if (fields.size() > kFieldsWithoutIndex) IndexLastField();
    CompactIfWasteful();
}

// Rewrites the byte store once more than half of it is dead: of 100 bytes, 50 unused are left
// alone, while 51 cause a copy of the 49 live ones. Name and data pointers handed out earlier are
// invalid afterwards.
void BMessage::Data::CompactIfWasteful() {
    if (unusedBytes * 2 <= bytes.size()) return;
    wisp_app::InlineVector<char, 448> kept;
    kept.reserve(bytes.size() - unusedBytes);
    // Going through the fields in order keeps the name offsets ascending, which the halving search
    // in FindByNameOffset depends on.
    for (Field& field : fields) {
        uint32 nameOffset = static_cast<uint32>(kept.size());
        memcpy(kept.Extend(field.nameLength + 1), Name(field), field.nameLength + 1);
        // Changed after the copy, since Name(field) still has to read from the old offset.
        field.nameOffset = nameOffset;
        for (uint32 i = field.firstItem; i < field.firstItem + field.itemCount; i++) {
            uint32 offset = static_cast<uint32>(kept.size());
            // The old offset is read here and replaced on the next line. An item of size zero has
            // nothing to copy but still gets a valid offset.
            if (items[i].size) memcpy(kept.Extend(items[i].size), BytesOf(items[i]), items[i].size);
            items[i].offset = offset;
        }
    }
    bytes = kept;
    unusedBytes = 0;
}

BMessage::BMessage() : what(0) {}

BMessage::BMessage(uint32 what) : what(what) {}

// A source without Data gives a copy without one, so copying a message that has no fields store
// allocates nothing.
BMessage::BMessage(const BMessage& other) : what(other.what) {
    if (other.fData) {
        fData.reset(Data::Make());
        *fData = *other.fData;
    }
}

// release() passes ownership on, so that the Data can become this thread's spare instead of being
// freed.
BMessage::~BMessage() { Data::Recycle(fData.release()); }

BMessage& BMessage::operator=(const BMessage& other) {
    if (this != &other) {
        what = other.what;
        // The new copy is complete before the assignment lets go of the old Data.
        fData = other.fData ? std::make_unique<Data>(*other.fData) : nullptr;
    }
    return *this;
}

// For a given type the index counts just the fields of that type: with fields int32, string,
// int32, asking for B_INT32_TYPE at index 1 finds the third. The name points into the message's
// own store, so it is good until the message changes. Null out-pointers are skipped.
status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
                           type_code* typeFound, int32* countFound) const {
    if (index < 0) return B_BAD_INDEX;
    bool anyOfType = false;
    if (fData && typeRequested == B_ANY_TYPE) {
        // Every field counts: the index is the field's own, found at once.
        if (static_cast<size_t>(index) >= fData->fields.size()) return B_BAD_INDEX;
        const Data::Field& field = fData->fields[static_cast<size_t>(index)];
        if (nameFound) {
            *nameFound = const_cast<char*>(fData->Name(field));
            fData->NoteHandedOut(static_cast<size_t>(index));
        }
        if (typeFound) *typeFound = field.type;
        if (countFound) *countFound = static_cast<int32>(field.itemCount);
        return B_OK;
    }
    if (fData) {
        int32 seen = 0;
        for (const Data::Field& field : fData->fields) {
            if (typeRequested != B_ANY_TYPE && field.type != typeRequested) continue;
            anyOfType = true;
            // seen counts the matching fields passed so far; the increment happens whether or not
            // this is the wanted one.
            if (seen++ != index) continue;
            if (nameFound) *nameFound = const_cast<char*>(fData->Name(field));
            if (typeFound) *typeFound = field.type;
            if (countFound) *countFound = static_cast<int32>(field.itemCount);
            return B_OK;
        }
    }
    // B_BAD_TYPE means that no field has the type; B_BAD_INDEX means that some do, but too few. An
    // empty message asked for B_ANY_TYPE gives B_BAD_INDEX.
    return anyOfType || typeRequested == B_ANY_TYPE ? B_BAD_INDEX : B_BAD_TYPE;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const {
    const Data::Field* field = name && fData ? fData->Find(name) : nullptr;
    // A null name also leaves field null, so the two errors are told apart here.
    if (field == nullptr) return name ? B_NAME_NOT_FOUND : B_BAD_VALUE;
    if (typeFound) *typeFound = field->type;
    if (countFound) *countFound = static_cast<int32>(field->itemCount);
    return B_OK;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const {
    const Data::Field* field = name && fData ? fData->Find(name) : nullptr;
    if (field == nullptr) return name ? B_NAME_NOT_FOUND : B_BAD_VALUE;
    if (typeFound) *typeFound = field->type;
    // A nonzero flags value marks a field of fixed-size items.
    if (fixedSize) *fixedSize = field->flags != 0;
    return B_OK;
}

int32 BMessage::CountNames(type_code type) const {
    int32 count = 0;
    if (fData) {
        for (const Data::Field& field : fData->fields) {
            if (type == B_ANY_TYPE || field.type == type) count++;
        }
    }
    return count;
}

bool BMessage::IsEmpty() const { return !fData || fData->fields.empty(); }

bool BMessage::HasData(const char* name, type_code type, int32 index) const {
    const void* data = nullptr;
    ssize_t size = 0;
    return FindData(name, type, index, &data, &size) == B_OK;
}

// Drops the fields but keeps what. Pointers obtained from the message are invalid afterwards.
status_t BMessage::MakeEmpty() {
    Data::Recycle(fData.release());
    return B_OK;
}

status_t BMessage::RemoveName(const char* name) {
    if (name == nullptr) return B_BAD_VALUE;
    Data::Field* field = fData ? fData->Find(name) : nullptr;
    if (field == nullptr) return B_NAME_NOT_FOUND;
    fData->RemoveField(*field);
    return B_OK;
}

// A negative index is B_BAD_VALUE, whereas one past the last item is B_BAD_INDEX.
status_t BMessage::RemoveData(const char* name, int32 index) {
    if (name == nullptr || index < 0) return B_BAD_VALUE;
    Data::Field* field = fData ? fData->Find(name) : nullptr;
    if (field == nullptr) return B_NAME_NOT_FOUND;
    if (index >= static_cast<int32>(field->itemCount)) return B_BAD_INDEX;
    fData->RemoveItem(*field, static_cast<uint32>(index));
    // Removing the last item removes the field as well, so its name is no longer found. The field
    // pointer is still good here: RemoveItem may rewrite the bytes, but it does not move the
    // fields.
    if (field->itemCount == 0) fData->RemoveField(*field);
    return B_OK;
}

// Appends an item to the field called name, creating the field on first use. The first item
// settles the field's type and its isFixedSize; later items must match the type, while their
// isFixedSize is ignored.
status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 /*count: a capacity hint only*/) {
    if (name == nullptr || type == B_ANY_TYPE || numBytes < 0 ||
        (data == nullptr && numBytes > 0)) {
        return B_BAD_VALUE;
    }
    if (!fData) fData.reset(Data::Make());
    size_t nameLength;
    // Measured once, as both the lookup and a new field need the length and the key.
    const uint64 nameKey = wisp_app::MeasureName(name, &nameLength);
    Data::Field* field = fData->Find(name, nameLength, nameKey);
    // Checked before anything is stored, so that a refused item leaves no bytes behind.
    if (field != nullptr && field->type != type) return B_BAD_TYPE;
    // The item first: storing the name may move the store, not the fields.
    uint32 offset = fData->Store(data, static_cast<size_t>(numBytes));
    if (field == nullptr) field = &fData->AddField(name, nameLength, nameKey, type, isFixedSize);
    fData->AddItem(*field, offset, static_cast<uint32>(numBytes));
    return B_OK;
}

// Hands out a pointer into the message's store, not a copy, so it is good until the message is
// changed or destroyed. On an error data and numBytes are left untouched.
status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const {
    if (name == nullptr || data == nullptr || numBytes == nullptr) return B_BAD_VALUE;
    const Data::Field* field = fData ? fData->Find(name) : nullptr;
    if (field == nullptr) return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type) return B_BAD_TYPE;
    if (index < 0 || index >= static_cast<int32>(field->itemCount)) return B_BAD_INDEX;
    const Data::Item& item = fData->ItemOf(*field, static_cast<size_t>(index));
    *data = fData->BytesOf(item);
    *numBytes = static_cast<ssize_t>(item.size);
    return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const {
    return FindData(name, type, 0, data, numBytes);
}

namespace {

// A value of a fixed-size type is found only when its item has exactly that size.
template <typename T>
status_t FindValue(const BMessage& message, const char* name, type_code type, int32 index,
                   T* value) {
    if (value == nullptr) return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = message.FindData(name, type, index, &data, &size);
    if (status != B_OK) return status;
    // An item added through AddData as B_INT32_TYPE with 8 bytes is refused here, and value keeps
    // what it had.
    if (size != static_cast<ssize_t>(sizeof(T))) return B_MISMATCHED_VALUES;
    // Copied bytewise, so the item need not be aligned for T within the store.
    memcpy(value, data, sizeof(T));
    return B_OK;
}

// A flattened entry_ref item: device (4 bytes), directory (8 bytes), then the name and a zero.
constexpr size_t kRefHeaderSize = sizeof(int32) + sizeof(int64);

}  // namespace

// Makes three methods for each type: an Add that stores the value's raw bytes in native byte
// order, a Find by index, and a Find of the first item. All share FindValue's size check.
#define WISP_MESSAGE_VALUE_TYPE(Suffix, Type, Code)                                     \
    status_t BMessage::Add##Suffix(const char* name, Type value) {                      \
        return AddData(name, Code, &value, sizeof(value), true, 1);                     \
    }                                                                                   \
    status_t BMessage::Find##Suffix(const char* name, int32 index, Type* value) const { \
        return FindValue(*this, name, Code, index, value);                              \
    }                                                                                   \
    status_t BMessage::Find##Suffix(const char* name, Type* value) const {              \
        return FindValue(*this, name, Code, 0, value);                                  \
    }

WISP_MESSAGE_VALUE_TYPE(Int8, int8, B_INT8_TYPE)
WISP_MESSAGE_VALUE_TYPE(UInt8, uint8, B_UINT8_TYPE)
WISP_MESSAGE_VALUE_TYPE(Int16, int16, B_INT16_TYPE)
WISP_MESSAGE_VALUE_TYPE(UInt16, uint16, B_UINT16_TYPE)
WISP_MESSAGE_VALUE_TYPE(Int32, int32, B_INT32_TYPE)
WISP_MESSAGE_VALUE_TYPE(UInt32, uint32, B_UINT32_TYPE)
WISP_MESSAGE_VALUE_TYPE(Int64, int64, B_INT64_TYPE)
WISP_MESSAGE_VALUE_TYPE(UInt64, uint64, B_UINT64_TYPE)
WISP_MESSAGE_VALUE_TYPE(Float, float, B_FLOAT_TYPE)
WISP_MESSAGE_VALUE_TYPE(Double, double, B_DOUBLE_TYPE)
WISP_MESSAGE_VALUE_TYPE(Point, BPoint, B_POINT_TYPE)
WISP_MESSAGE_VALUE_TYPE(Rect, BRect, B_RECT_TYPE)
#undef WISP_MESSAGE_VALUE_TYPE

// Booleans are stored as one byte, whatever the size of bool.
status_t BMessage::AddBool(const char* name, bool value) {
    uint8 byte = value ? 1 : 0;
    return AddData(name, B_BOOL_TYPE, &byte, 1, true, 1);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const {
    uint8 byte = 0;
    status_t status = FindValue(*this, name, B_BOOL_TYPE, index, &byte);
    // Any nonzero byte reads as true. A null value is caught on the next line, where it overrides
    // the status of the lookup.
    if (status == B_OK && value) *value = byte != 0;
    return value ? status : B_BAD_VALUE;
}

status_t BMessage::FindBool(const char* name, bool* value) const {
    return FindBool(name, 0, value);
}

// Stores the address itself, not what it points to; the caller keeps the object alive for whoever
// finds it.
status_t BMessage::AddPointer(const char* name, const void* pointer) {
    return AddData(name, B_POINTER_TYPE, &pointer, sizeof(pointer), true, 1);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const {
    return FindValue(*this, name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const {
    return FindPointer(name, 0, pointer);
}

status_t BMessage::AddString(const char* name, const char* text) {
    if (text == nullptr) return B_BAD_VALUE;
    // The terminating zero is stored too, so "abc" takes 4 bytes; FindString insists on finding
    // it.
    return AddData(name, B_STRING_TYPE, text, static_cast<ssize_t>(strlen(text)) + 1, false, 1);
}

status_t BMessage::AddString(const char* name, const BString& text) {
    return AddData(name, B_STRING_TYPE, text.String(), text.Length() + 1, false, 1);
}

status_t BMessage::FindString(const char* name, int32 index, const char** text) const {
    if (text == nullptr) return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = FindData(name, B_STRING_TYPE, index, &data, &size);
    if (status != B_OK) return status;
    // A string item must end in its terminating zero, or callers would read past it.
    if (size < 1 || static_cast<const char*>(data)[size - 1] != '\0') return B_BAD_VALUE;
    *text = static_cast<const char*>(data);
    return B_OK;
}

status_t BMessage::FindString(const char* name, const char** text) const {
    return FindString(name, 0, text);
}

status_t BMessage::FindString(const char* name, int32 index, BString* text) const {
    const char* found = nullptr;
    if (text == nullptr) return B_BAD_VALUE;
    status_t status = FindString(name, index, &found);
    // Takes a copy, so the BString stays good after the message changes, unlike the const char* of
    // the other overloads.
    if (status == B_OK) text->SetTo(found);
    return status;
}

status_t BMessage::FindString(const char* name, BString* text) const {
    return FindString(name, 0, text);
}

// Stores a flattened snapshot: later changes to message do not show in the stored item. The flat
// copy is complete before AddData runs, so a message can even be added to itself.
status_t BMessage::AddMessage(const char* name, const BMessage* message) {
    if (message == nullptr) return B_BAD_VALUE;
    std::string flat(static_cast<size_t>(message->FlattenedSize()), '\0');
    status_t status = message->Flatten(flat.data(), static_cast<ssize_t>(flat.size()));
    if (status != B_OK) return status;
    return AddData(name, B_MESSAGE_TYPE, flat.data(), static_cast<ssize_t>(flat.size()), false, 1);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const {
    if (message == nullptr) return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
    if (status != B_OK) return status;
    // The stored bytes are parsed anew on each call, and a failure to parse them is returned as
    // the status.
    return message->Unflatten(static_cast<const char*>(data), size);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const {
    return FindMessage(name, 0, message);
}

// A ref whose name is "a" takes 4 + 8 + 1 + 1 = 14 bytes. A null name is stored like an empty one,
// as the zero alone, for 13 bytes.
status_t BMessage::AddRef(const char* name, const entry_ref* ref) {
    if (ref == nullptr) return B_BAD_VALUE;
    std::string flat(kRefHeaderSize, '\0');
    memcpy(flat.data(), &ref->device, sizeof(int32));
    // Placed right after the device without padding, so both sides use memcpy rather than a cast
    // to a struct.
    memcpy(flat.data() + sizeof(int32), &ref->directory, sizeof(int64));
    if (ref->name) flat.append(ref->name);
    flat.push_back('\0');
    return AddData(name, B_REF_TYPE, flat.data(), static_cast<ssize_t>(flat.size()), false, 1);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const {
    if (ref == nullptr) return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = FindData(name, B_REF_TYPE, index, &data, &size);
    if (status != B_OK) return status;
    const char* bytes = static_cast<const char*>(data);
    // The shortest item is 13 bytes, the header and a lone zero. The zero at the end bounds the
    // name that set_name reads.
    if (size < static_cast<ssize_t>(kRefHeaderSize) + 1 || bytes[size - 1] != '\0') {
        return B_BAD_VALUE;
    }
    int32 device;
    int64 directory;
    memcpy(&device, bytes, sizeof(device));
    memcpy(&directory, bytes + sizeof(int32), sizeof(directory));
    const char* leaf = bytes + kRefHeaderSize;
    ref->device = device;
    ref->directory = directory;
    // An empty name comes back as null, so AddRef's two cases read the same. The device and
    // directory are already set if set_name fails.
    return ref->set_name(*leaf ? leaf : nullptr);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const { return FindRef(name, 0, ref); }
