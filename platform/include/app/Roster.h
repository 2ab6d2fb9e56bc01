// BRoster: what is known about running applications, and the recent documents and folders.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <AppInfo.h>
#include <Entry.h>
#include <Messenger.h>
#include <OS.h>

class BMessage;

// Application flags (app_info::flags, an application file's flags).
#define B_SINGLE_LAUNCH (0x0)
#define B_MULTIPLE_LAUNCH (0x1)
#define B_EXCLUSIVE_LAUNCH (0x2)
#define B_LAUNCH_MASK (0x3)
#define B_BACKGROUND_APP (0x4)
#define B_ARGV_ONLY (0x8)
#define _B_APP_INFO_RESERVED1_ (0x10000000)

// There is no registry of the whole system: the running application this roster knows is
// this process's own be_app, and the recent documents and folders are the ones this process
// has added, kept in memory (shared by every BRoster of the process).
class BRoster {
public:
    BRoster();
    ~BRoster();

    bool IsRunning(const char* signature) const;
    bool IsRunning(entry_ref* ref) const;
    team_id TeamFor(const char* signature) const;
    team_id TeamFor(entry_ref* ref) const;

    // B_ERROR when no such application runs (in this layer: be_app is not it), B_BAD_VALUE
    // for a NULL argument.
    status_t GetAppInfo(const char* signature, app_info* info) const;
    status_t GetAppInfo(entry_ref* ref, app_info* info) const;
    status_t GetRunningAppInfo(team_id team, app_info* info) const;
    status_t GetActiveAppInfo(app_info* info) const;

    // Adds up to maxCount entry_refs to the "refs" field of refList, the most recent first,
    // after what the message already holds. A signature limits the list to what that
    // application added. The file type is not looked at: every document matches it. (The
    // platform's overload with a list of file types is left out: beside it, the common call
    // GetRecentDocuments(&refs, 10, NULL, NULL) would be ambiguous.)
    void GetRecentDocuments(BMessage* refList, int32 maxCount, const char* fileType = NULL,
                            const char* signature = NULL) const;
    void GetRecentFolders(BMessage* refList, int32 maxCount, const char* signature = NULL) const;

    // Moves the entry to the front of the list (adding it when new), for signature or, when
    // that is NULL, for be_app's signature.
    void AddToRecentDocuments(const entry_ref* document, const char* signature = NULL) const;
    void AddToRecentFolders(const entry_ref* folder, const char* signature = NULL) const;
};

extern const BRoster* be_roster;

#endif  // _ROSTER_H
