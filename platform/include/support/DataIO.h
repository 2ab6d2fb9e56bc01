// Byte streams of the support kit: BDataIO (read and write), BPositionIO (with a position and
// random access), and the memory-backed BMemoryIO (a caller's buffer) and BMallocIO (a heap
// buffer that grows). BFile is the file-backed BPositionIO.
#ifndef _DATA_IO_H
#define _DATA_IO_H

#include <sys/types.h>

#include <SupportDefs.h>

class BDataIO {
public:
    BDataIO();
    virtual ~BDataIO();

    // The bytes read or written, or an error status.
    virtual ssize_t Read(void* buffer, size_t size) = 0;
    virtual ssize_t Write(const void* buffer, size_t size) = 0;

private:
    BDataIO(const BDataIO&) = delete;
    BDataIO& operator=(const BDataIO&) = delete;
};

class BPositionIO : public BDataIO {
public:
    BPositionIO();
    virtual ~BPositionIO();

    // At the current position, which then moves past the bytes transferred.
    virtual ssize_t Read(void* buffer, size_t size);
    virtual ssize_t Write(const void* buffer, size_t size);

    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

    // seekMode is SEEK_SET, SEEK_CUR or SEEK_END; the new position or an error status.
    virtual off_t Seek(off_t position, uint32 seekMode) = 0;
    virtual off_t Position() const = 0;

    virtual status_t SetSize(off_t size);
    virtual status_t GetSize(off_t* size) const;
};

// A stream over a buffer the caller owns. Writing never goes past the buffer's size; a
// stream made over a const buffer is read-only (B_NOT_ALLOWED).
class BMemoryIO : public BPositionIO {
public:
    BMemoryIO(void* data, size_t length);
    BMemoryIO(const void* data, size_t length);
    virtual ~BMemoryIO();

    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
    virtual off_t Seek(off_t position, uint32 seekMode);
    virtual off_t Position() const;
    // Sizes up to the buffer's length.
    virtual status_t SetSize(off_t size);

private:
    bool fReadOnly;
    char* fBuffer;
    size_t fLength;
    size_t fBufferSize;
    size_t fPosition;
};

// A stream over a heap buffer that grows in steps of the block size.
class BMallocIO : public BPositionIO {
public:
    BMallocIO();
    virtual ~BMallocIO();

    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size);
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size);
    virtual off_t Seek(off_t position, uint32 seekMode);
    virtual off_t Position() const;
    virtual status_t SetSize(off_t size);

    void SetBlockSize(size_t blockSize);
    const void* Buffer() const;
    size_t BufferLength() const;

private:
    status_t Reserve(size_t size);

    size_t fBlockSize;
    size_t fMallocSize;
    size_t fLength;
    char* fData;
    off_t fPosition;
};

#endif  // _DATA_IO_H
