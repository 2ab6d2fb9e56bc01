// BRoster: be_app as the one running application, and in-memory recent entry lists.
#include <Application.h>
#include <Message.h>
#include <Roster.h>
#include <TypeConstants.h>
#include <strings.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "app/ThreadIds.h"

namespace {

// As many entries as a user would keep in a recent menu and then some.
constexpr size_t kMaxRecentEntries = 100;

struct RecentEntry {
    entry_ref ref;
    std::string signature;  // the application that added it
};

// The most recent entry first; one entry per ref and application.
class RecentList {
public:
    void Add(const entry_ref& ref, const char* signature) {
        std::lock_guard<std::mutex> guard(fMutex);
        // NULL must not reach the std::string constructor, which needs a real string.
        const std::string adder = signature != NULL ? signature : "";
        auto same = [&](const RecentEntry& entry) {
            return entry.ref == ref && strcasecmp(entry.signature.c_str(), adder.c_str()) == 0;
        };
        // Taking out the old entry first makes a repeated add a move to the front: with A, B, C in
        // the list, adding C again gives C, A, B. The same ref added by another application stays.
        fEntries.erase(std::remove_if(fEntries.begin(), fEntries.end(), same), fEntries.end());
        fEntries.push_front(RecentEntry{ref, adder});
        // A call adds at most one entry, so dropping one from the old end is enough to get back to
        // the limit.
        if (fEntries.size() > kMaxRecentEntries) fEntries.pop_back();
    }

    // Each ref once, even when several applications added it.
    void Get(BMessage* refList, int32 maxCount, const char* signature) const {
        if (refList == NULL || maxCount <= 0) return;
        std::lock_guard<std::mutex> guard(fMutex);
        // Points into fEntries instead of copying. The pointers stay good because fMutex is held,
        // and the deque unchanged, until the loop is over.
        std::vector<const entry_ref*> listed;
        for (const RecentEntry& entry : fEntries) {
            // Counts the refs listed so far, not the entries visited, so entries skipped below do
            // not use up maxCount.
            if (static_cast<int32>(listed.size()) >= maxCount) break;
            // A NULL signature accepts the entries of every application; otherwise the match
            // ignores case.
            if (signature != NULL && strcasecmp(entry.signature.c_str(), signature) != 0) {
                continue;
            }
            auto same = [&](const entry_ref* ref) { return *ref == entry.ref; };
            // The newest entry decides a ref's place. If one application added X, then Y, and
            // another then added X, a call without a signature lists X, Y.
            if (std::any_of(listed.begin(), listed.end(), same)) continue;
            listed.push_back(&entry.ref);
            refList->AddRef("refs", &entry.ref);
        }
    }

private:
    mutable std::mutex fMutex;
    std::deque<RecentEntry> fEntries;
};

// Created on first use and never deleted, so the list can still be used while static objects are
// being destroyed at exit.
RecentList& RecentDocuments() {
    static RecentList* list = new RecentList;
    return *list;
}

RecentList& RecentFolders() {
    static RecentList* list = new RecentList;
    return *list;
}

// be_app's record, when there is a be_app and it is the one asked for.
status_t RunningAppInfo(app_info* info) {
    if (info == NULL) return B_BAD_VALUE;
    // Read once, so that the NULL test and the call below use the same pointer.
    BApplication* app = be_app;
    if (app == NULL) return B_ERROR;
    return app->GetAppInfo(info);
}

// Falls back to the running application's signature when the caller names none. The result is
// either the caller's own pointer or one into *storage, so storage must live, unchanged, for as
// long as the result is used. NULL comes back when there is no application record, and
// RecentList::Add accepts that.
const char* AdderSignature(const char* signature, std::string* storage) {
    if (signature != NULL) return signature;
    app_info info;
    if (RunningAppInfo(&info) != B_OK) return NULL;
    *storage = info.signature;
    return storage->c_str();
}

BRoster sRoster;

}  // namespace

// The address of a static object is a constant, so this pointer is set before any static object's
// constructor runs.
const BRoster* be_roster = &sRoster;

BRoster::BRoster() = default;

BRoster::~BRoster() = default;

// TeamFor returns B_ERROR, a negative number, when the application is not the running one, so zero
// or more means that it runs.
bool BRoster::IsRunning(const char* signature) const { return TeamFor(signature) >= 0; }

bool BRoster::IsRunning(entry_ref* ref) const { return TeamFor(ref) >= 0; }

team_id BRoster::TeamFor(const char* signature) const {
    app_info info;
    return GetAppInfo(signature, &info) == B_OK ? info.team : B_ERROR;
}

team_id BRoster::TeamFor(entry_ref* ref) const {
    app_info info;
    return GetAppInfo(ref, &info) == B_OK ? info.team : B_ERROR;
}

// Fetches the running application's record and compares signatures without regard to case. B_ERROR
// means that another application is running, or none.
status_t BRoster::GetAppInfo(const char* signature, app_info* info) const {
    if (signature == NULL || info == NULL) return B_BAD_VALUE;
    // Filled in place of the caller's info, which is then written only after a match.
    app_info running;
    const status_t status = RunningAppInfo(&running);
    if (status != B_OK) return status;
    if (strcasecmp(running.signature, signature) != 0) return B_ERROR;
    *info = running;
    return B_OK;
}

// Works like the lookup by signature, but compares the entry_ref of the running application's
// file.
status_t BRoster::GetAppInfo(entry_ref* ref, app_info* info) const {
    if (ref == NULL || info == NULL) return B_BAD_VALUE;
    app_info running;
    const status_t status = RunningAppInfo(&running);
    if (status != B_OK) return status;
    if (running.ref != *ref) return B_ERROR;
    *info = running;
    return B_OK;
}

status_t BRoster::GetRunningAppInfo(team_id team, app_info* info) const {
    if (info == NULL) return B_BAD_VALUE;
    // The calling process's own team is the only one known here; another id fails before be_app is
    // looked at.
    if (team != app_internal::CurrentTeam()) return B_BAD_TEAM_ID;
    return RunningAppInfo(info);
}

// The running application also counts as the active one.
status_t BRoster::GetActiveAppInfo(app_info* info) const { return RunningAppInfo(info); }

void BRoster::GetRecentDocuments(BMessage* refList, int32 maxCount, const char*,
                                 const char* signature) const {
    RecentDocuments().Get(refList, maxCount, signature);
}

void BRoster::GetRecentFolders(BMessage* refList, int32 maxCount, const char* signature) const {
    RecentFolders().Get(refList, maxCount, signature);
}

void BRoster::AddToRecentDocuments(const entry_ref* document, const char* signature) const {
    if (document == NULL) return;
    // Must be declared out here: AdderSignature may return a pointer into it, which Add still
    // reads.
    std::string storage;
    RecentDocuments().Add(*document, AdderSignature(signature, &storage));
}

void BRoster::AddToRecentFolders(const entry_ref* folder, const char* signature) const {
    if (folder == NULL) return;
    std::string storage;
    RecentFolders().Add(*folder, AdderSignature(signature, &storage));
}
