// BDirectory: an open directory, iterated as a BEntryList. "." and ".." are not listed.
#ifndef _DIRECTORY_H
#define _DIRECTORY_H

#include <dirent.h>

#include <EntryList.h>
#include <Node.h>
#include <StorageDefs.h>

class BEntry;
class BFile;
struct entry_ref;
struct node_ref;

class BDirectory : public BNode, public BEntryList {
public:
    BDirectory();
    BDirectory(const BDirectory& dir);
    BDirectory(const entry_ref* ref);
    // A node_ref names a directory that the layer has already seen (see DirectoryCache.h).
    BDirectory(const node_ref* nref);
    BDirectory(const BEntry* entry);
    BDirectory(const char* path);
    BDirectory(const BDirectory* dir, const char* path);
    virtual ~BDirectory();

    BDirectory& operator=(const BDirectory& dir);

    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const node_ref* nref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const char* path);
    status_t SetTo(const BDirectory* dir, const char* path);
    void Unset();

    // The entry of the directory itself, at its current path.
    status_t GetEntry(BEntry* entry) const;
    // True for the root directory of a volume (a mount point, or the root of the system).
    bool IsRootDirectory() const;

    status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
    // A relative path is looked up below this directory, an absolute one must lie inside it;
    // nodeFlags is a set of node_flavor kinds. A directory does not contain itself.
    bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;
    bool Contains(const BEntry* entry, int32 nodeFlags = B_ANY_NODE) const;
    status_t GetStatFor(const char* path, struct stat* st) const;

    virtual status_t GetNextEntry(BEntry* entry, bool traverse = false);
    virtual status_t GetNextRef(entry_ref* ref);
    virtual int32 GetNextDirents(struct dirent* buffer, size_t length, int32 count = INT_MAX);
    virtual status_t Rewind();
    // Counts from the start and rewinds, so an iteration starts over afterwards. A directory
    // that was removed meanwhile gives B_ENTRY_NOT_FOUND.
    virtual int32 CountEntries();

    status_t CreateDirectory(const char* path, BDirectory* dir);
    // Opens path read-write, created if missing; an existing file is emptied, or refused
    // (B_FILE_EXISTS) with failIfExists.
    status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);

protected:
    virtual void CloseFd();

private:
    status_t OpenDirectory(int dirFd, const char* path);
    // The next directory record other than "." and ".."; nullptr at the end with *status
    // B_OK, or with the status of a read error (B_ENTRY_NOT_FOUND: the directory is gone).
    struct dirent* NextRecord(status_t* status);
    status_t CurrentPath(std::string* path) const;

    DIR* fDirStream;
};

// Creates path and every missing directory above it with the given mode.
status_t create_directory(const char* path, mode_t mode);

#endif  // _DIRECTORY_H
