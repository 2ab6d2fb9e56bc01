// BFile: an open regular file, read and written as a BPositionIO.
#ifndef _FILE_H
#define _FILE_H

#include <DataIO.h>
#include <Node.h>
#include <StorageDefs.h>

class BFile : public BNode, public BPositionIO {
public:
    BFile();
    BFile(const BFile& file);
    // openMode: B_READ_ONLY, B_WRITE_ONLY or B_READ_WRITE, with B_CREATE_FILE,
    // B_FAIL_IF_EXISTS, B_ERASE_FILE and B_OPEN_AT_END as wanted. A symbolic link is followed;
    // a directory gives B_IS_A_DIRECTORY.
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const BEntry* entry, uint32 openMode);
    BFile(const char* path, uint32 openMode);
    BFile(const BDirectory* dir, const char* path, uint32 openMode);
    virtual ~BFile();

    BFile& operator=(const BFile& file);

    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const BEntry* entry, uint32 openMode);
    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);
    void Unset();

    bool IsReadable() const;
    bool IsWritable() const;

    virtual ssize_t Read(void* buffer, size_t size);
    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
    virtual ssize_t Write(const void* buffer, size_t size);
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
    virtual off_t Seek(off_t offset, uint32 seekMode);
    virtual off_t Position() const;
    // Needs a writable file (B_PERMISSION_DENIED otherwise).
    virtual status_t SetSize(off_t size);
    virtual status_t GetSize(off_t* size) const;

private:
    status_t OpenFile(int dirFd, const char* path, uint32 openMode);

    uint32 fMode;
};

#endif  // _FILE_H
