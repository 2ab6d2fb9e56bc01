// BPropertyInfo: matching of scripting requests, and the flattened form of the tables.
//
// Flattened form, all integers little-endian 32-bit:
//   format (1), property count, each property, value count, each value.
//   property: name, usage, extra_data, commands, specifiers, types, then for each of the three
//             compound types its pair count and pairs (name, type).
//   value:    name, usage, value, kind, extra_data.
//   text:     length then the bytes, no terminator; length 0xffffffff stands for NULL.
//   list:     count (at most 10) then the codes.
#include <Message.h>
#include <PropertyInfo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>

namespace {

// Unflatten refuses every other number, so a change to the layout needs a new one here.
constexpr uint32 kFormat = 1;
constexpr uint32 kNullText = 0xffffffff;
// A list may fill all ten slots and then has no closing zero, so loops over it must test the bound
// before they read the slot.
constexpr int32 kListSlots = 10;
constexpr int32 kPairSlots = 5;
constexpr int32 kCompoundSlots = 3;
// The fewest bytes one flattened property (all empty) and one value take, to refuse counts
// that the buffer cannot hold before allocating for them.
constexpr size_t kMinPropertyBytes = 4 * (2 + 1 + 3 + kCompoundSlots);
// Two text lengths and three numbers make 20 bytes. A property needs nine words, 36 bytes: two
// text lengths, extra_data, three list counts and three pair counts.
constexpr size_t kMinValueBytes = 4 * (2 + 3);

int32 ListLength(const uint32* list) {
    int32 length = 0;
    while (length < kListSlots && list[length] != 0) length++;
    return length;
}

// Pairs end at the first NULL name or after five. FreeProperties relies on this count too, so a
// name stored behind a gap would never be freed.
int32 PairCount(const compound_type& type) {
    int32 count = 0;
    while (count < kPairSlots && type.pairs[count].name != NULL) count++;
    return count;
}

// Writes into a buffer of known size, or only counts when the buffer is NULL.
class Writer {
public:
    Writer(uint8* buffer, size_t size) : fBuffer(buffer), fSize(size) {}

    void Word(uint32 value) {
        // Splitting by shifts gives the same bytes on every host: 0x01020304 is written as 04 03
        // 02 01.
        uint8 bytes[4] = {uint8(value), uint8(value >> 8), uint8(value >> 16), uint8(value >> 24)};
        Bytes(bytes, 4);
    }
    // A text takes four bytes more than its length, so "Frame" takes 9. An empty text and NULL
    // take 4 each and stay distinct through the length word.
    void Text(const char* text) {
        if (text == NULL) return Word(kNullText);
        const size_t length = strlen(text);
        Word(static_cast<uint32>(length));
        Bytes(text, length);
    }
    void List(const uint32* list) {
        const int32 length = ListLength(list);
        Word(length);
        for (int32 i = 0; i < length; i++) Word(list[i]);
    }
    size_t Written() const { return fPosition; }
    bool Overflowed() const { return fOverflow; }

private:
    void Bytes(const void* data, size_t length) {
        if (fBuffer != NULL) {
            // fPosition never passes fSize here, so the subtraction cannot wrap, while adding
            // length to the position could. A piece that does not fit is left out whole, but
            // later, shorter ones may still be written, so the bytes count only if Overflowed is
            // false.
            if (length > fSize - fPosition) {
                fOverflow = true;
                return;
            }
            memcpy(fBuffer + fPosition, data, length);
        }
        fPosition += length;
    }

    uint8* fBuffer;
    size_t fSize;
    size_t fPosition = 0;
    bool fOverflow = false;
};

// Reads untrusted bytes; after the first short read every later read fails too.
class Reader {
public:
    Reader(const uint8* buffer, size_t size) : fBuffer(buffer), fSize(size) {}

    bool Word(uint32* value) {
        // The failure is remembered in fGood, so a caller can chain reads and AtEnd still reports
        // it at the end.
        if (!fGood || fSize - fPosition < 4) return fGood = false;
        const uint8* p = fBuffer + fPosition;
        *value = uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24;
        fPosition += 4;
        return true;
    }
    // A malloc'ed copy (NULL for the NULL marker); false on a short buffer.
    bool Text(char** text) {
        *text = NULL;
        uint32 length;
        if (!Word(&length)) return false;
        // NULL is a successful read; a caller that needs a name has to test for it.
        if (length == kNullText) return true;
        // Checked before malloc, so a huge length in a short buffer allocates nothing. The marker
        // 0xffffffff has returned already, so length + 1 cannot wrap to 0.
        if (fSize - fPosition < length) return fGood = false;
        *text = static_cast<char*>(malloc(length + 1));
        if (*text == NULL) return fGood = false;
        memcpy(*text, fBuffer + fPosition, length);
        (*text)[length] = '\0';
        fPosition += length;
        return true;
    }
    // Expects a zeroed list, as it stores no closing zero itself.
    bool List(uint32* list) {
        uint32 length;
        if (!Word(&length) || length > static_cast<uint32>(kListSlots)) return fGood = false;
        for (uint32 i = 0; i < length; i++) {
            // A zero code would end the list early in memory: 5, 0, 7 would be read back as the
            // single code 5. Such input is refused.
            if (!Word(&list[i]) || list[i] == 0) return fGood = false;
        }
        return true;
    }
    size_t Left() const { return fSize - fPosition; }
    bool AtEnd() const { return fGood && fPosition == fSize; }

private:
    const uint8* fBuffer;
    size_t fSize;
    size_t fPosition = 0;
    bool fGood = true;
};

// Walks to the entry with a NULL name, so it also frees a partly filled table whose remaining
// entries are zeroed. The texts must come from malloc and the array from new[], which also binds
// tables given to the constructor with freeOnDelete.
void FreeProperties(property_info* properties) {
    if (properties == NULL) return;
    for (property_info* p = properties; p->name != NULL; p++) {
        free(const_cast<char*>(p->name));
        free(const_cast<char*>(p->usage));
        for (compound_type& compound : p->ctypes) {
            for (int32 i = 0; i < PairCount(compound); i++) {
                free(const_cast<char*>(compound.pairs[i].name));
            }
        }
    }
    delete[] properties;
}

void FreeValues(value_info* values) {
    if (values == NULL) return;
    for (value_info* v = values; v->name != NULL; v++) {
        free(const_cast<char*>(v->name));
        free(const_cast<char*>(v->usage));
    }
    delete[] values;
}

// Lets Unflatten return at any failure: the unique_ptr then frees the texts read so far along with
// the array, which a plain delete would not.
struct PropertiesDeleter {
    void operator()(property_info* p) const { FreeProperties(p); }
};
struct ValuesDeleter {
    void operator()(value_info* v) const { FreeValues(v); }
};

// Fills the zeroed entry; a property whose name is NULL would end the table early, so a
// flattened NULL name is refused.
bool ReadProperty(Reader& reader, property_info* property) {
    char* name;
    char* usage;
    if (!reader.Text(&name)) return false;
    // Stored before anything else can fail. FreeProperties stops at a NULL name, so an entry
    // without its name would leak the texts read after it.
    property->name = name;
    if (name == NULL || !reader.Text(&usage)) return false;
    property->usage = usage;
    if (!reader.Word(&property->extra_data) || !reader.List(property->commands) ||
        !reader.List(property->specifiers) || !reader.List(property->types)) {
        return false;
    }
    for (compound_type& compound : property->ctypes) {
        uint32 pairs;
        if (!reader.Word(&pairs) || pairs > static_cast<uint32>(kPairSlots)) return false;
        for (uint32 i = 0; i < pairs; i++) {
            char* pairName;
            if (!reader.Text(&pairName)) return false;
            // Stored before the type is read, so that the name is freed with the table if that
            // read fails.
            compound.pairs[i].name = pairName;
            if (pairName == NULL || !reader.Word(&compound.pairs[i].type)) return false;
        }
    }
    return true;
}

// Works like ReadProperty: the entry must be zeroed, each text is stored at once, and a NULL name
// is refused because it would end the table.
bool ReadValue(Reader& reader, value_info* value) {
    char* name;
    char* usage;
    uint32 kind;
    if (!reader.Text(&name)) return false;
    value->name = name;
    if (name == NULL || !reader.Text(&usage)) return false;
    value->usage = usage;
    if (!reader.Word(&value->value) || !reader.Word(&kind) || !reader.Word(&value->extra_data)) {
        return false;
    }
    value->kind = static_cast<value_kind>(kind);
    return true;
}

// Serves both FlattenedSize and Flatten, so the counted size and the written bytes cannot drift
// apart. The order must stay the one in which Unflatten, ReadProperty and ReadValue read.
void WriteTables(Writer& writer, const property_info* properties, int32 propertyCount,
                 const value_info* values, int32 valueCount) {
    writer.Word(kFormat);
    writer.Word(propertyCount);
    for (int32 i = 0; i < propertyCount; i++) {
        const property_info& p = properties[i];
        writer.Text(p.name);
        writer.Text(p.usage);
        writer.Word(p.extra_data);
        writer.List(p.commands);
        writer.List(p.specifiers);
        writer.List(p.types);
        for (const compound_type& compound : p.ctypes) {
            const int32 pairs = PairCount(compound);
            writer.Word(pairs);
            for (int32 k = 0; k < pairs; k++) {
                writer.Text(compound.pairs[k].name);
                writer.Word(compound.pairs[k].type);
            }
        }
    }
    writer.Word(valueCount);
    for (int32 i = 0; i < valueCount; i++) {
        const value_info& v = values[i];
        writer.Text(v.name);
        writer.Text(v.usage);
        writer.Word(v.value);
        writer.Word(static_cast<uint32>(v.kind));
        writer.Word(v.extra_data);
    }
}

// The four characters of a code such as 'PGET', highest byte first.
std::string CodeText(uint32 code) {
    // Shifting keeps the order of the letters independent of the host's byte order.
    const char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return std::string(text, 4);
}

bool ListHolds(const uint32* list, uint32 code) {
    for (int32 i = 0; i < kListSlots && list[i] != 0; i++) {
        if (list[i] == code) return true;
    }
    return false;
}

}  // namespace

// Keeps the given pointers without copying, so the tables must outlive this object unless it is to
// free them. Each table must end with an entry whose name is NULL; a NULL table counts as empty.
BPropertyInfo::BPropertyInfo(property_info* properties, value_info* values, bool freeOnDelete)
    : fPropInfo(properties),
      fValueInfo(values),
      fPropCount(0),
      fValueCount(0),
      fFreeOnDelete(freeOnDelete) {
    while (fPropInfo != NULL && fPropInfo[fPropCount].name != NULL) fPropCount++;
    while (fValueInfo != NULL && fValueInfo[fValueCount].name != NULL) fValueCount++;
}

BPropertyInfo::~BPropertyInfo() { FreeMem(); }

// Frees the tables only if they are owned and otherwise just lets go of them. The pointers and
// counts are cleared, so a second call does nothing.
void BPropertyInfo::FreeMem() {
    if (fFreeOnDelete) {
        FreeProperties(fPropInfo);
        FreeValues(fValueInfo);
    }
    fPropInfo = NULL;
    fValueInfo = NULL;
    fPropCount = 0;
    fValueCount = 0;
}

// Returns the position of the first entry that fits in name, command and specifier form, or
// B_ERROR. Several entries may share a name, so a mismatch in command or form moves on to the next
// entry.
int32 BPropertyInfo::FindMatch(BMessage* message, int32 index, BMessage*, int32 form,
                               const char* property, void* data) const {
    if (message == NULL || property == NULL) return B_ERROR;
    for (int32 i = 0; i < fPropCount; i++) {
        const property_info& p = fPropInfo[i];
        if (strcmp(p.name, property) != 0) continue;
        // An entry without commands takes any command, but only at index 0. Where commands are
        // listed, the index plays no part and message->what must be among them.
        const bool commandMatches =
            p.commands[0] == 0 ? index == 0 : ListHolds(p.commands, message->what);
        // An empty specifier list accepts every form.
        const bool formMatches =
            p.specifiers[0] == 0 || ListHolds(p.specifiers, static_cast<uint32>(form));
        if (commandMatches && formMatches) {
            // The caller's buffer needs room for four bytes and may be unaligned, since they are
            // copied bytewise; without a match it is left alone.
            if (data != NULL) memcpy(data, &p.extra_data, sizeof(uint32));
            return i;
        }
    }
    return B_ERROR;
}

bool BPropertyInfo::IsFixedSize() const { return false; }

type_code BPropertyInfo::TypeCode() const { return B_PROPERTY_INFO_TYPE; }

// A dry run of the real writer with no buffer. Empty tables give 12 bytes: the format and two
// counts of 0.
ssize_t BPropertyInfo::FlattenedSize() const {
    Writer counter(NULL, 0);
    WriteTables(counter, fPropInfo, fPropCount, fValueInfo, fValueCount);
    return static_cast<ssize_t>(counter.Written());
}

status_t BPropertyInfo::Flatten(void* buffer, ssize_t size) const {
    // Measured before writing, so a buffer that is too small stays untouched. A negative size
    // fails here as well, as the result is at least 12.
    if (buffer == NULL || size < FlattenedSize()) return B_BAD_VALUE;
    Writer writer(static_cast<uint8*>(buffer), static_cast<size_t>(size));
    WriteTables(writer, fPropInfo, fPropCount, fValueInfo, fValueCount);
    return writer.Overflowed() ? B_BAD_VALUE : B_OK;
}

bool BPropertyInfo::AllowsTypeCode(type_code code) const { return code == B_PROPERTY_INFO_TYPE; }

status_t BPropertyInfo::Unflatten(type_code code, const void* buffer, ssize_t size) {
    if (!AllowsTypeCode(code)) return B_BAD_TYPE;
    if (buffer == NULL || size <= 0) return B_BAD_VALUE;
    Reader reader(static_cast<const uint8*>(buffer), static_cast<size_t>(size));

    uint32 format, propertyCount;
    // Word must succeed before its value is used, so the order of these tests matters. A 100-byte
    // buffer has 92 bytes left after the two words, and 92 / 36 admits at most 2 properties.
    if (!reader.Word(&format) || format != kFormat || !reader.Word(&propertyCount) ||
        propertyCount > reader.Left() / kMinPropertyBytes) {
        return B_BAD_VALUE;
    }
    std::unique_ptr<property_info, PropertiesDeleter> properties;
    if (propertyCount > 0) {
        // The extra entry is the terminator. The trailing () zeroes the whole array, which
        // ReadProperty needs and which lets FreeProperties stop at the first entry not yet read.
        properties.reset(new property_info[propertyCount + 1]());
        for (uint32 i = 0; i < propertyCount; i++) {
            if (!ReadProperty(reader, &properties.get()[i])) return B_BAD_VALUE;
        }
    }

    uint32 valueCount;
    if (!reader.Word(&valueCount) || valueCount > reader.Left() / kMinValueBytes) {
        return B_BAD_VALUE;
    }
    std::unique_ptr<value_info, ValuesDeleter> values;
    // With a count of 0 the pointer stays NULL, which the rest of the class treats as an empty
    // table.
    if (valueCount > 0) {
        values.reset(new value_info[valueCount + 1]());
        for (uint32 i = 0; i < valueCount; i++) {
            if (!ReadValue(reader, &values.get()[i])) return B_BAD_VALUE;
        }
    }
    // Bytes left over after the last value make the whole input invalid.
    if (!reader.AtEnd()) return B_BAD_VALUE;

    // The old tables go only after everything has been read, so a failed Unflatten leaves the
    // object as it was. This must come before fFreeOnDelete is set, since the old flag decides
    // whether the old tables are freed.
    FreeMem();
    fPropInfo = properties.release();
    fValueInfo = values.release();
    fPropCount = static_cast<int32>(propertyCount);
    fValueCount = static_cast<int32>(valueCount);
    fFreeOnDelete = true;
    return B_OK;
}

void BPropertyInfo::PrintToStream() const {
    printf("property   commands                       specifiers              types\n");
    printf("---------------------------------------------------------------------------------\n");
    for (int32 i = 0; i < fPropCount; i++) {
        const property_info& p = fPropInfo[i];
        printf("%-10s ", p.name);
        std::string commands, specifiers, types;
        for (int32 k = 0; k < ListLength(p.commands); k++)
            commands += CodeText(p.commands[k]) + " ";
        for (int32 k = 0; k < ListLength(p.specifiers); k++) {
            specifiers += std::to_string(p.specifiers[k]) + " ";
        }
        for (int32 k = 0; k < ListLength(p.types); k++) types += CodeText(p.types[k]) + " ";
        printf("%-30s %-23s %s", commands.c_str(), specifiers.c_str(), types.c_str());
        printf("\n");
        if (p.usage != NULL) printf("           %s\n", p.usage);
    }
    if (fValueCount > 0) printf("\nvalue      code   kind\n");
    for (int32 i = 0; i < fValueCount; i++) {
        const value_info& v = fValueInfo[i];
        // Any kind other than B_COMMAND_KIND is shown as a type code.
        printf("%-10s %-6u %s\n", v.name, v.value,
               v.kind == B_COMMAND_KIND ? "command" : "type code");
        if (v.usage != NULL) printf("           %s\n", v.usage);
    }
}
