// entry_ref: the reference owns a heap copy of its name.
#include <Entry.h>

#include <stdlib.h>
#include <string.h>

// Keeps a directory's device and inode together with a heap copy of a leaf name, which the
// destructor frees. Constructors and assignment set the name through set_name, so ownership is
// handled in one place.
entry_ref::entry_ref() : device(-1), directory(-1), name(nullptr) {}

entry_ref::entry_ref(int32 device, int64 directory, const char* name)
    : device(device), directory(directory), name(nullptr) {
    // name has to be null before this call, because set_name frees the old value.
    set_name(name);
}

entry_ref::entry_ref(const entry_ref& other) : entry_ref(other.device, other.directory, other.name) {}

entry_ref::~entry_ref() { free(name); }

entry_ref& entry_ref::operator=(const entry_ref& other) {
    if (this != &other) {
        device = other.device;
        directory = other.directory;
        set_name(other.name);
    }
    return *this;
}

bool entry_ref::operator==(const entry_ref& other) const {
    if (device != other.device || directory != other.directory) return false;
    if (name == nullptr || other.name == nullptr) return name == other.name;
    return strcmp(name, other.name) == 0;
}

status_t entry_ref::set_name(const char* newName) {
    char* copy = nullptr;
    // Copying before freeing keeps the old name when memory runs out.
    if (newName != nullptr && (copy = strdup(newName)) == nullptr) return B_NO_MEMORY;
    free(name);
    name = copy;
    return B_OK;
}
