// BNode: an open node of the file system (file, directory or symbolic link) with its
// attributes. Attributes are Linux extended attributes of the "user." namespace: the
// attribute "name" is the xattr "user.name" holding the value's bytes as they are, and its
// type code is kept beside it in "user.wisp-type.name" (four bytes, little-endian). An xattr
// without that companion, set by another program, has the type B_RAW_TYPE. Names starting
// with "wisp-type." are therefore reserved, and names are at most 240 bytes (Linux allows 255
// for the whole xattr name).
#ifndef _NODE_H
#define _NODE_H

#include <Statable.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>
#include <vector>

class BDirectory;
class BEntry;
class BString;
struct entry_ref;

struct attr_info {
    uint32 type;
    off_t size;
};

class BNode : public BStatable {
public:
    BNode();
    // A path follows a symbolic link at its end; a ref or an entry opens the entry's own node.
    BNode(const entry_ref* ref);
    BNode(const BEntry* entry);
    BNode(const char* path);
    BNode(const BDirectory* dir, const char* path);
    BNode(const BNode& node);
    virtual ~BNode();

    BNode& operator=(const BNode& node);
    // The same node (device and inode); two uninitialised nodes are equal.
    bool operator==(const BNode& node) const;
    bool operator!=(const BNode& node) const { return !(*this == node); }

    status_t InitCheck() const;
    virtual status_t GetStat(struct stat* st) const;

    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const char* path);
    status_t SetTo(const BDirectory* dir, const char* path);
    void Unset();

    // An exclusive advisory lock (flock); B_BUSY while another holder has it.
    status_t Lock();
    status_t Unlock();
    status_t Sync();

    // Writing at offset 0 replaces the value; a larger offset keeps the bytes before it (a gap
    // is filled with zeros). Both give the bytes written or an error status.
    ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                      size_t length);
    // Reads up to length bytes from offset; the type is not checked.
    ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                     size_t length) const;
    status_t RemoveAttr(const char* name);
    status_t RenameAttr(const char* oldName, const char* newName);
    status_t GetAttrInfo(const char* name, attr_info* info) const;
    // Attribute names one by one into a buffer of B_ATTR_NAME_LENGTH bytes; B_ENTRY_NOT_FOUND
    // after the last. The list is read at the first call after RewindAttrs.
    status_t GetNextAttrName(char* buffer);
    status_t RewindAttrs();
    status_t WriteAttrString(const char* name, const BString* data);
    status_t ReadAttrString(const char* name, BString* result) const;

    // A duplicate of the node's file descriptor, owned by the caller; -1 when uninitialised.
    int Dup();

protected:
    // Opens path (relative paths against dirFd) with the open(2) flags and takes the result
    // as this node. A node that cannot be opened for reading (no read permission, or a
    // symbolic link that is not followed) is opened as a path-only descriptor when
    // pathFallback is set: its stat and attributes still work.
    status_t OpenNode(int dirFd, const char* path, int flags, bool pathFallback);
    // Takes over fd; a previous descriptor is closed.
    void AdoptFd(int fd, bool pathOnly);
    virtual void CloseFd();
    int Fd() const { return fFd; }

    virtual status_t SetStat(const struct stat& st, uint32 what);
    virtual status_t GetBirthTime(time_t* btime) const;

    status_t fCStatus;

private:
    friend class BDirectory;
    friend class BEntry;
    friend class BFile;
    friend class BPath;

    // Extended attribute calls on this node (see NodeAttributes.cpp).
    ssize_t GetXattr(const std::string& name, void* buffer, size_t size) const;
    int SetXattr(const std::string& name, const void* buffer, size_t size);
    int RemoveXattr(const std::string& name);
    ssize_t ListXattrs(std::string* names) const;
    status_t ReadWholeAttr(const std::string& xattrName, std::string* value) const;

    int fFd;
    bool fPathOnly;
    bool fLocked;
    bool fAttrsListed;
    size_t fAttrCursor;
    std::vector<std::string> fAttrNames;
};

#endif  // _NODE_H
