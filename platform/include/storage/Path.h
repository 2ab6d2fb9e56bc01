// BPath: an absolute path name. Paths are normalised by their text ("." and ".." and repeated
// slashes removed, relative paths joined to the working directory) without looking at the
// file system; with normalize set the directory part is also resolved by the kernel, which
// follows its symbolic links and needs it to exist.
#ifndef _PATH_H
#define _PATH_H

#include <Flattenable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

class BPath {
public:
    BPath();
    BPath(const BPath& path);
    BPath(const entry_ref* ref);
    BPath(const BEntry* entry);
    BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
    BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
    virtual ~BPath();

    // B_NO_INIT before the first SetTo; a name of B_FILE_NAME_LENGTH characters or more, or a
    // path of B_PATH_NAME_LENGTH or more, gives B_NAME_TOO_LONG.
    status_t InitCheck() const;

    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    // The leaf, if any, must be relative; it is appended to dir.
    status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const BDirectory* dir, const char* leaf = nullptr, bool normalize = false);
    void Unset();

    // Appends a relative path.
    status_t Append(const char* path, bool normalize = false);

    // NULL while the path is not initialised. The root's leaf is "".
    const char* Path() const;
    const char* Leaf() const;
    // The path without its leaf; the root has no parent (B_ENTRY_NOT_FOUND).
    status_t GetParent(BPath* path) const;

    bool operator==(const BPath& item) const;
    bool operator==(const char* path) const;
    bool operator!=(const BPath& item) const { return !(*this == item); }
    bool operator!=(const char* path) const { return !(*this == path); }
    BPath& operator=(const BPath& item);
    BPath& operator=(const char* path);

private:
    status_t SetToAbsolute(const std::string& path, bool normalize);

    std::string fPath;
    status_t fCStatus;
};

#endif  // _PATH_H
