// BPropertyInfo: the scripting properties (and named values) that a handler supports, as
// tables of property_info and value_info, flattenable into a message field.
#ifndef _PROPERTY_INFO_H
#define _PROPERTY_INFO_H

#include <Flattenable.h>
#include <TypeConstants.h>

class BMessage;

struct compound_type {
    struct field_pair {
        const char* name;
        type_code type;
    };
    field_pair pairs[5];
};

// One property. commands, specifiers and types are lists ended by a 0 (or by the end of the
// array); a table of properties is ended by an entry whose name is NULL.
struct property_info {
    const char* name;
    uint32 commands[10];
    uint32 specifiers[10];
    const char* usage;
    uint32 extra_data;
    uint32 types[10];
    compound_type ctypes[3];
    uint32 _reserved[10];
};

enum value_kind : int32 { B_COMMAND_KIND = 0, B_TYPE_CODE_KIND = 1 };

// One named value; a table of values is ended by an entry whose name is NULL.
struct value_info {
    const char* name;
    uint32 value;
    value_kind kind;
    const char* usage;
    uint32 extra_data;
    uint32 _reserved[10];
};

class BPropertyInfo : public BFlattenable {
public:
    // The object uses the caller's tables as they are. With freeOnDelete it frees them when
    // it goes: the tables with delete[], their texts with free() (allocate them so).
    BPropertyInfo(property_info* properties = NULL, value_info* values = NULL,
                  bool freeOnDelete = false);
    virtual ~BPropertyInfo();

    // The index of the property named property that takes message's command (a property
    // without commands takes any command, but only for the first specifier, index 0) and
    // the specifier form (a property without specifiers takes every form). B_ERROR when none
    // does. data, when given, receives the property's extra_data as a uint32.
    virtual int32 FindMatch(BMessage* message, int32 index, BMessage* specifier, int32 form,
                            const char* property, void* data = NULL) const;

    virtual bool IsFixedSize() const;
    virtual type_code TypeCode() const;  // B_PROPERTY_INFO_TYPE
    virtual ssize_t FlattenedSize() const;
    virtual status_t Flatten(void* buffer, ssize_t size) const;
    virtual bool AllowsTypeCode(type_code code) const;
    // Replaces the tables with copies owned by this object; bad bytes give B_BAD_VALUE and
    // leave the object as it was.
    virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size);

    const property_info* Properties() const { return fPropInfo; }
    const value_info* Values() const { return fValueInfo; }
    int32 CountProperties() const { return fPropCount; }
    int32 CountValues() const { return fValueCount; }

    // One line per property and per value on standard output.
    void PrintToStream() const;

private:
    BPropertyInfo(const BPropertyInfo&) = delete;
    BPropertyInfo& operator=(const BPropertyInfo&) = delete;

    void FreeMem();

    property_info* fPropInfo;
    value_info* fValueInfo;
    int32 fPropCount;
    int32 fValueCount;
    bool fFreeOnDelete;
};

#endif  // _PROPERTY_INFO_H
