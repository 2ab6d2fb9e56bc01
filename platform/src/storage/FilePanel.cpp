// BFilePanel: a panel's state without a window.
#include <FilePanel.h>

#include <limits.h>
#include <unistd.h>

#include <Application.h>
#include <Directory.h>
#include <Message.h>

// Holds the settings of a file panel and hands them back, without drawing anything. Show and Hide
// switch a flag, and the forms of SetPanelDirectory lead to the one taking a BEntry, which decides
// whether the directory changes. Target and message are copies owned by the panel, while the
// filter stays the caller's object. No selection is kept, so asking for the next selected ref
// finds none.
BRefFilter::~BRefFilter() {}

// Zero nodeFlavors stands for B_FILE_NODE. Without a directory the panel starts in the working
// directory.
BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
    : fMode(mode),
      fTarget(target != nullptr ? new BMessenger(*target) : nullptr),
      fNodeFlavors(nodeFlavors == 0 ? static_cast<uint32>(B_FILE_NODE) : nodeFlavors),
      fMultipleSelection(allowMultipleSelection),
      fMessage(message != nullptr ? new BMessage(*message) : nullptr),
      fFilter(filter),
      fModal(modal),
      fHideWhenDone(hideWhenDone),
      fShowing(false) {
    if (directory != nullptr) {
        SetPanelDirectory(directory);
    } else {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) != nullptr) SetPanelDirectory(cwd);
    }
}

BFilePanel::~BFilePanel() {}

void BFilePanel::Show() { fShowing = true; }

void BFilePanel::Hide() {
    if (!fShowing) return;
    // Cleared before the hook runs, so WasHidden sees IsShowing as false. A second Hide returns
    // early and does not call the hook again.
    fShowing = false;
    WasHidden();
}

bool BFilePanel::IsShowing() const { return fShowing; }

void BFilePanel::WasHidden() {}

void BFilePanel::SelectionChanged() {}

file_panel_mode BFilePanel::PanelMode() const { return fMode; }

BMessenger BFilePanel::Messenger() const {
    // A panel without a target of its own uses the application's messenger as it is at the time of
    // the call.
    return fTarget != nullptr ? *fTarget : be_app_messenger;
}

void BFilePanel::SetTarget(BMessenger target) { fTarget.reset(new BMessenger(target)); }

void BFilePanel::SetMessage(BMessage* message) {
    fMessage.reset(message != nullptr ? new BMessage(*message) : nullptr);
}

// Only the pointer is kept, so the filter must outlive its use through this panel.
void BFilePanel::SetRefFilter(BRefFilter* filter) { fFilter = filter; }

BRefFilter* BFilePanel::RefFilter() const { return fFilter; }

void BFilePanel::SetSaveText(const char* text) { fSaveText = text != nullptr ? text : ""; }

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label) {
    // button is used as an index into fButtonLabels, so other values must not get through.
    if ((button == B_CANCEL_BUTTON || button == B_DEFAULT_BUTTON) && label != nullptr) {
        fButtonLabels[button] = label;
    }
}

void BFilePanel::SetPanelDirectory(const BEntry* entry) {
    entry_ref ref;
    // A null, missing or non-directory entry leaves the previous directory in place.
    if (entry != nullptr && entry->IsDirectory() && entry->GetRef(&ref) == B_OK) fDirectory = ref;
}

void BFilePanel::SetPanelDirectory(const BDirectory* directory) {
    BEntry entry;
    if (directory != nullptr && directory->GetEntry(&entry) == B_OK) SetPanelDirectory(&entry);
}

void BFilePanel::SetPanelDirectory(const entry_ref* ref) {
    if (ref == nullptr) return;
    // BEntry::GetStat uses lstat, so a link to a directory has to be traversed first to be seen as
    // a directory.
    BEntry entry(ref, true);
    SetPanelDirectory(&entry);
}

void BFilePanel::SetPanelDirectory(const char* path) {
    if (path == nullptr) return;
    BEntry entry(path, true);
    SetPanelDirectory(&entry);
}

void BFilePanel::GetPanelDirectory(entry_ref* ref) const {
    if (ref != nullptr) *ref = fDirectory;
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone) { fHideWhenDone = hideWhenDone; }

bool BFilePanel::HidesWhenDone() const { return fHideWhenDone; }

void BFilePanel::Refresh() {}

void BFilePanel::Rewind() {}

status_t BFilePanel::GetNextSelectedRef(entry_ref* ref) {
    return ref == nullptr ? B_BAD_VALUE : B_ENTRY_NOT_FOUND;
}
