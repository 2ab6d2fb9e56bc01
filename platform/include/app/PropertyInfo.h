// The records that describe a handler's scripting suite: its properties and named values.
#ifndef _PROPERTY_INFO_H
#define _PROPERTY_INFO_H

#include <SupportDefs.h>

struct compound_type {
    struct field_pair {
        const char* name;
        type_code type;
    };
    field_pair pairs[5];
};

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

enum value_kind { B_COMMAND_KIND = 0, B_TYPE_CODE_KIND = 1 };

struct value_info {
    const char* name;
    uint32 value;
    value_kind kind;
    const char* usage;
    uint32 extra_data;
    uint32 _reserved[10];
};

#endif  // _PROPERTY_INFO_H
