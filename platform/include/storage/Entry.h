// entry_ref: a reference to a file system entry by device, directory and leaf name.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <SupportDefs.h>

#define B_FILE_NAME_LENGTH 256
#define B_PATH_NAME_LENGTH 1024


struct entry_ref {
    entry_ref();
    entry_ref(int32 device, int64 directory, const char* name);
    entry_ref(const entry_ref& other);
    ~entry_ref();

    entry_ref& operator=(const entry_ref& other);
    bool operator==(const entry_ref& other) const;
    bool operator!=(const entry_ref& other) const { return !(*this == other); }

    // Copies the name (NULL clears it).
    status_t set_name(const char* name);

    int32 device;
    int64 directory;
    char* name;
};

#endif  // _ENTRY_H
