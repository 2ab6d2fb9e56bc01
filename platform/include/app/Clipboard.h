// BClipboard: a named clipboard; the data of the last commit is shared by every BClipboard of
// the same name in the process (there is no clipboard server).
#ifndef _CLIPBOARD_H
#define _CLIPBOARD_H

#include <Locker.h>
#include <Messenger.h>
#include <SupportDefs.h>

#include <memory>

class BMessage;

namespace app_internal {
class RecursiveLock;
struct SharedClipboard;
}  // namespace app_internal

// Work on the data only while the clipboard is locked: Lock() also brings in the data of a
// commit made since (through this or another BClipboard of the name). Data() is NULL for a
// thread that does not hold the lock, and Clear, Commit and Revert then give B_NOT_ALLOWED.
class BClipboard {
public:
    explicit BClipboard(const char* name, bool transient = false);
    virtual ~BClipboard();

    const char* Name() const;

    // The commit count as this object last saw it, and as it is now.
    uint32 LocalCount() const;
    uint32 SystemCount() const;

    // Watchers get B_CLIPBOARD_CHANGED after every commit to the clipboard of this name.
    status_t StartWatching(BMessenger target);
    status_t StopWatching(BMessenger target);

    bool Lock();
    void Unlock();
    bool IsLocked() const;

    // Clear empties the local data; Commit makes it the clipboard's (failIfChanged: only
    // when nobody committed since this object last brought the data in, else B_ERROR);
    // Revert brings the committed data back.
    status_t Clear();
    status_t Commit();
    status_t Commit(bool failIfChanged);
    status_t Revert();

    // The application that made the last commit; invalid before the first.
    BMessenger DataSource() const;
    BMessage* Data() const;

private:
    BClipboard(const BClipboard&) = delete;
    BClipboard& operator=(const BClipboard&) = delete;

    void Download();

    std::shared_ptr<app_internal::SharedClipboard> fShared;
    std::unique_ptr<app_internal::RecursiveLock> fLock;
    std::unique_ptr<BMessage> fData;
    uint32 fLocalCount;
    bool fTransient;
};

extern BClipboard* be_clipboard;

#endif  // _CLIPBOARD_H
