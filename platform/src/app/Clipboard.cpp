// BClipboard: a local data message, and the clipboard of its name shared in the process.
#include <Application.h>
#include <Clipboard.h>
#include <Message.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/RecursiveLock.h"

// Each clipboard object edits a private message and exchanges it with a per-name state that
// objects of the same name in the process share. Lock fetches the shared data when its commit
// count differs from the local one, the holder edits the message, and Commit publishes it and
// tells the watchers, while Revert drops the edits. The object's own lock is taken before the
// shared mutex, never the other way round, which keeps the two from deadlocking.
BClipboard* be_clipboard = NULL;

namespace app_internal {

// The committed state of one clipboard name.
struct SharedClipboard {
    explicit SharedClipboard(const char* name) : name(name) {}

    const std::string name;
    std::mutex mutex;
    BMessage data;
    uint32 count = 0;
    BMessenger source;
    std::vector<BMessenger> watchers;
};

}  // namespace app_internal

using app_internal::SharedClipboard;

namespace {

// Every name once used stays: a clipboard's data outlives the objects that made it, as on a
// clipboard server. Never destroyed, like such a server outlives its clients.
std::shared_ptr<SharedClipboard> ClipboardNamed(const char* name) {
    static std::mutex* mutex = new std::mutex;
    static auto* clipboards = new std::map<std::string, std::shared_ptr<SharedClipboard>>;
    std::lock_guard<std::mutex> guard(*mutex);
    // Subscripting inserts an empty pointer for a new name, and the next line fills it under the
    // same mutex, so threads that ask for one name at once get the same state.
    std::shared_ptr<SharedClipboard>& entry = (*clipboards)[name];
    if (!entry) entry = std::make_shared<SharedClipboard>(name);
    return entry;
}

}  // namespace

// A local count of 0 matches a name not yet committed to, so the first Lock fetches nothing. If
// the name is already at count 2, the first Lock sees 2 against 0 and downloads.
BClipboard::BClipboard(const char* name, bool transient)
    : fShared(ClipboardNamed(name != NULL ? name : "system")),
      fLock(new app_internal::RecursiveLock),
      fData(new BMessage),
      fLocalCount(0),
      fTransient(transient) {}

BClipboard::~BClipboard() { fLock->Close(); }

const char* BClipboard::Name() const { return fShared->name.c_str(); }

uint32 BClipboard::LocalCount() const { return fLocalCount; }

uint32 BClipboard::SystemCount() const {
    std::lock_guard<std::mutex> guard(fShared->mutex);
    return fShared->count;
}

status_t BClipboard::StartWatching(BMessenger target) {
    if (!target.IsValid()) return B_BAD_VALUE;
    std::lock_guard<std::mutex> guard(fShared->mutex);
    auto& watchers = fShared->watchers;
    if (std::find(watchers.begin(), watchers.end(), target) == watchers.end()) {
        watchers.push_back(target);
    }
    return B_OK;
}

status_t BClipboard::StopWatching(BMessenger target) {
    std::lock_guard<std::mutex> guard(fShared->mutex);
    auto& watchers = fShared->watchers;
    auto found = std::find(watchers.begin(), watchers.end(), target);
    if (found == watchers.end()) return B_BAD_VALUE;
    watchers.erase(found);
    return B_OK;
}

bool BClipboard::Lock() {
    if (fLock->Lock() != B_OK) return false;
    std::lock_guard<std::mutex> guard(fShared->mutex);
    if (fShared->count != fLocalCount) Download();
    return true;
}

void BClipboard::Unlock() { fLock->Unlock(); }

bool BClipboard::IsLocked() const { return fLock->IsLocked(); }

status_t BClipboard::Clear() {
    if (!IsLocked()) return B_NOT_ALLOWED;
    fData->MakeEmpty();
    return B_OK;
}

status_t BClipboard::Commit() { return Commit(false); }

// With both counts at 3, a commit stores the data and moves both to 4. If another object has
// committed meanwhile, the shared count is 4 against a local 3, and failIfChanged returns B_ERROR
// with the shared data untouched.
status_t BClipboard::Commit(bool failIfChanged) {
    if (!IsLocked()) return B_NOT_ALLOWED;
    std::vector<BMessenger> watchers;
    {
        std::lock_guard<std::mutex> guard(fShared->mutex);
        if (failIfChanged && fShared->count != fLocalCount) return B_ERROR;
        fShared->data = *fData;
        fLocalCount = ++fShared->count;
        fShared->source = be_app_messenger;
        // Copied so that the messages go out after the mutex is released; the zero timeout keeps a
        // full receiver from holding up the commit.
        watchers = fShared->watchers;
    }
    BMessage changed(app_internal::kClipboardChanged);
    for (const BMessenger& watcher : watchers)
        watcher.SendMessage(&changed, static_cast<BHandler*>(NULL), 0);
    return B_OK;
}

status_t BClipboard::Revert() {
    if (!IsLocked()) return B_NOT_ALLOWED;
    std::lock_guard<std::mutex> guard(fShared->mutex);
    Download();
    return B_OK;
}

BMessenger BClipboard::DataSource() const {
    std::lock_guard<std::mutex> guard(fShared->mutex);
    return fShared->source;
}

BMessage* BClipboard::Data() const { return IsLocked() ? fData.get() : NULL; }

// Called with the shared mutex held.
void BClipboard::Download() {
    *fData = fShared->data;
    fLocalCount = fShared->count;
}
