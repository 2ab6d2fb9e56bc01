// The fields of a BMessage in memory: each field keeps its name, type and items in the order
// they were added.
#ifndef PLATFORM_APP_MESSAGE_DATA_H
#define PLATFORM_APP_MESSAGE_DATA_H

#include <Message.h>

#include <string>
#include <vector>

struct BMessage::Data {
    struct Field {
        std::string name;
        type_code type;
        bool fixedSize;
        std::vector<std::string> items;
    };

    std::vector<Field> fields;

    Field* Find(const char* name);
    const Field* Find(const char* name) const;
};

#endif  // PLATFORM_APP_MESSAGE_DATA_H
