// BMessage: a command code and named fields of typed items; flattened to bytes for ports.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <DataIO.h>
#include <Flattenable.h>
#include <OS.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <memory>

class BPoint;
class BRect;
struct entry_ref;

class BMessage {
public:
    uint32 what;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    virtual ~BMessage();
    BMessage& operator=(const BMessage& other);

    // Fields, in the order they were first added. GetInfo by index counts only the fields of
    // typeRequested (every field for B_ANY_TYPE); nameFound points into the message.
    status_t GetInfo(type_code typeRequested, int32 index, char** nameFound,
                     type_code* typeFound, int32* countFound = nullptr) const;
    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
    status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
    int32 CountNames(type_code type) const;
    bool IsEmpty() const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;
    status_t MakeEmpty();
    status_t RemoveName(const char* name);
    status_t RemoveData(const char* name, int32 index = 0);

    // A readable dump on standard output, one line per item.
    void PrintToStream() const;

    // The flattened form; the byte layout is documented in docs/wire-format.md. Unflatten
    // checks every length of untrusted bytes and leaves the message empty on failure.
    ssize_t FlattenedSize() const;
    status_t Flatten(char* buffer, ssize_t size) const;
    status_t Unflatten(const char* buffer, ssize_t size);

    // Adds one item. A field is created by its first item; later items must have its type.
    // The bytes are stored as given, whatever the type.
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                     bool isFixedSize = true, int32 count = 1);
    status_t AddBool(const char* name, bool value);
    status_t AddInt8(const char* name, int8 value);
    status_t AddUInt8(const char* name, uint8 value);
    status_t AddInt16(const char* name, int16 value);
    status_t AddUInt16(const char* name, uint16 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddUInt32(const char* name, uint32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddUInt64(const char* name, uint64 value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    status_t AddString(const char* name, const char* text);
    status_t AddString(const char* name, const BString& text);
    status_t AddPoint(const char* name, BPoint point);
    status_t AddRect(const char* name, BRect rect);
    status_t AddPointer(const char* name, const void* pointer);
    status_t AddMessage(const char* name, const BMessage* message);
    status_t AddRef(const char* name, const entry_ref* ref);

    // Finds item index of a field. FindData's pointer stays valid until the message changes.
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
                      ssize_t* numBytes) const;
    status_t FindData(const char* name, type_code type, const void** data,
                      ssize_t* numBytes) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindInt8(const char* name, int8* value) const;
    status_t FindUInt8(const char* name, int32 index, uint8* value) const;
    status_t FindUInt8(const char* name, uint8* value) const;
    status_t FindInt16(const char* name, int32 index, int16* value) const;
    status_t FindInt16(const char* name, int16* value) const;
    status_t FindUInt16(const char* name, int32 index, uint16* value) const;
    status_t FindUInt16(const char* name, uint16* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindUInt32(const char* name, int32 index, uint32* value) const;
    status_t FindUInt32(const char* name, uint32* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindUInt64(const char* name, int32 index, uint64* value) const;
    status_t FindUInt64(const char* name, uint64* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindDouble(const char* name, double* value) const;
    status_t FindString(const char* name, int32 index, const char** text) const;
    status_t FindString(const char* name, const char** text) const;
    status_t FindString(const char* name, int32 index, BString* text) const;
    status_t FindString(const char* name, BString* text) const;
    status_t FindPoint(const char* name, int32 index, BPoint* point) const;
    status_t FindPoint(const char* name, BPoint* point) const;
    status_t FindRect(const char* name, int32 index, BRect* rect) const;
    status_t FindRect(const char* name, BRect* rect) const;
    status_t FindPointer(const char* name, int32 index, void** pointer) const;
    status_t FindPointer(const char* name, void** pointer) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    status_t FindMessage(const char* name, BMessage* message) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    status_t FindRef(const char* name, entry_ref* ref) const;

private:
    struct Data;
    std::unique_ptr<Data> fData;
};

#endif  // _MESSAGE_H
