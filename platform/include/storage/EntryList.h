// BEntryList: the interface of anything that hands out entries one by one (a directory, a
// query).
#ifndef _ENTRY_LIST_H
#define _ENTRY_LIST_H

#include <dirent.h>
#include <limits.h>

#include <SupportDefs.h>

class BEntry;
struct entry_ref;

class BEntryList {
public:
    BEntryList();
    virtual ~BEntryList();

    // The next entry, ref or directory records; B_ENTRY_NOT_FOUND (or 0 records) at the end.
    virtual status_t GetNextEntry(BEntry* entry, bool traverse = false) = 0;
    virtual status_t GetNextRef(entry_ref* ref) = 0;
    virtual int32 GetNextDirents(struct dirent* buffer, size_t length, int32 count = INT_MAX) = 0;
    virtual status_t Rewind() = 0;
    // The number of entries, or an error status.
    virtual int32 CountEntries() = 0;
};

#endif  // _ENTRY_LIST_H
