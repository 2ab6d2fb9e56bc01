// BFilePanel: the state of an open or save panel (mode, directory, filter, labels, whether it
// hides when done and whether it is showing). There is no window: the panel is state only, and
// no entry is ever selected in it.
#ifndef _FILE_PANEL_H
#define _FILE_PANEL_H

#include <sys/stat.h>

#include <Entry.h>
#include <Messenger.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <memory>
#include <string>

class BDirectory;
class BMessage;
class BNode;

enum file_panel_mode : int32 { B_OPEN_PANEL = 0, B_SAVE_PANEL = 1 };

enum file_panel_button : int32 { B_CANCEL_BUTTON = 0, B_DEFAULT_BUTTON = 1 };

// Decides which entries a panel shows.
class BRefFilter {
public:
    virtual ~BRefFilter();
    virtual bool Filter(const entry_ref* ref, BNode* node, struct stat* st,
                        const char* filetype) = 0;
};

class BFilePanel {
public:
    // The panel's messages go to target (copied), or to be_app_messenger without one.
    // nodeFlavors is a set of node_flavor kinds an open panel lets the user pick (0: files).
    // Without a directory the panel starts in the working directory. message and filter are
    // the caller's: the message is copied, the filter is used, not owned.
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
               const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
               bool allowMultipleSelection = true, BMessage* message = nullptr,
               BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();

    void Show();
    // Hides a showing panel and calls WasHidden.
    void Hide();
    bool IsShowing() const;

    // Hooks for subclasses.
    virtual void WasHidden();
    virtual void SelectionChanged();

    file_panel_mode PanelMode() const;

    // Where the panel's messages go: the target given, else be_app_messenger as it is now.
    BMessenger Messenger() const;
    void SetTarget(BMessenger target);

    void SetMessage(BMessage* message);
    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const;
    // Kept for the panel's window; this layer shows none.
    void SetSaveText(const char* text);
    void SetButtonLabel(file_panel_button button, const char* label);

    // A directory that cannot be reached leaves the panel where it was.
    void SetPanelDirectory(const BEntry* entry);
    void SetPanelDirectory(const BDirectory* directory);
    void SetPanelDirectory(const entry_ref* ref);
    void SetPanelDirectory(const char* path);
    void GetPanelDirectory(entry_ref* ref) const;

    void SetHideWhenDone(bool hideWhenDone);
    bool HidesWhenDone() const;

    void Refresh();
    void Rewind();
    // Nothing is ever selected: B_ENTRY_NOT_FOUND.
    status_t GetNextSelectedRef(entry_ref* ref);

private:
    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    file_panel_mode fMode;
    // NULL: be_app_messenger, looked up when asked, so that an application created after the
    // panel is its target.
    std::unique_ptr<BMessenger> fTarget;
    entry_ref fDirectory;
    uint32 fNodeFlavors;
    bool fMultipleSelection;
    std::unique_ptr<BMessage> fMessage;
    BRefFilter* fFilter;
    bool fModal;
    bool fHideWhenDone;
    bool fShowing;
    std::string fSaveText;
    std::string fButtonLabels[2];
};

#endif  // _FILE_PANEL_H
