// entry_ref: a reference to a file system entry by device, directory and leaf name; BEntry:
// an entry of a directory, which may or may not exist yet.
#ifndef _ENTRY_H
#define _ENTRY_H

#include <EntryList.h>
#include <Statable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BDirectory;
class BPath;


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

// The entry of a directory by its path: the directory part is resolved by the kernel (it must
// exist and symbolic links in it are followed), the leaf is kept as given, so the entry may
// name something that does not exist (yet). With traverse, a symbolic link at the leaf is
// followed to the entry it points to. An entry made from an entry_ref finds the directory's
// path among the directories that the layer has seen (see DirectoryCache.h); a directory the
// process never met gives B_ENTRY_NOT_FOUND.
class BEntry : public BStatable {
public:
    BEntry();
    BEntry(const BDirectory* dir, const char* path, bool traverse = false);
    BEntry(const entry_ref* ref, bool traverse = false);
    BEntry(const char* path, bool traverse = false);
    BEntry(const BEntry& entry);
    virtual ~BEntry();

    BEntry& operator=(const BEntry& entry);
    bool operator==(const BEntry& entry) const;
    bool operator!=(const BEntry& entry) const { return !(*this == entry); }

    // B_OK once the entry's directory was found, whether or not the entry itself exists.
    status_t InitCheck() const;
    bool Exists() const;
    // The stat data of the entry itself (a symbolic link is not followed).
    virtual status_t GetStat(struct stat* st) const;

    status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    status_t SetTo(const char* path, bool traverse = false);
    void Unset();

    // The ref, the path and the parent need the entry's directory to exist still.
    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    status_t GetParent(BEntry* entry) const;
    status_t GetParent(BDirectory* dir) const;
    // The leaf name into a buffer of B_FILE_NAME_LENGTH bytes; the root is named "/".
    status_t GetName(char* buffer) const;

    // Moves the entry; a relative path is taken from the entry's directory. Without clobber an
    // existing target gives B_FILE_EXISTS. The object follows the entry to its new place.
    status_t Rename(const char* path, bool clobber = false);
    status_t MoveTo(BDirectory* dir, const char* path = nullptr, bool clobber = false);
    // Removes the entry (a file, link or empty directory); the object stays set to the now
    // missing entry.
    status_t Remove();

protected:
    virtual status_t SetStat(const struct stat& st, uint32 what);
    virtual status_t GetBirthTime(time_t* btime) const;

private:
    friend class BDirectory;
    friend class BFile;
    friend class BNode;
    friend class BPath;

    status_t SetToAbsolute(const std::string& path, bool traverse);
    status_t CheckDirectory() const;

    std::string fPath;
    status_t fCStatus;
};

// The entry_ref of the entry at path (which need not exist, but its directory must).
status_t get_ref_for_path(const char* path, entry_ref* ref);

#endif  // _ENTRY_H
