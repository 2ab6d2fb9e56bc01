// BPath: a normalised absolute path text.
#include <Path.h>

#include <string.h>

#include <Directory.h>
#include <Entry.h>

#include "PathName.h"

using namespace wisp_storage;

// Holds an absolute path text together with the status of the last attempt to set it. The SetTo
// overloads first clear the object, then either ask a BEntry for its path or build an absolute
// text and hand it to SetToAbsolute, which normalises and stores it. Append goes through
// SetToAbsolute as well, but restores the old text on failure. Readers such as Path and Leaf
// return null while the status is not B_OK.
BPath::BPath() : fCStatus(B_NO_INIT) {}

BPath::BPath(const BPath& path) : fPath(path.fPath), fCStatus(path.fCStatus) {}

// This and the constructors below start from the unset state and drop the result of SetTo, so a
// caller learns of a failure through InitCheck.
BPath::BPath(const entry_ref* ref) : BPath() { SetTo(ref); }

BPath::BPath(const BEntry* entry) : BPath() { SetTo(entry); }

BPath::BPath(const char* dir, const char* leaf, bool normalize) : BPath() {
    SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize) : BPath() {
    SetTo(dir, leaf, normalize);
}

BPath::~BPath() {}

status_t BPath::InitCheck() const { return fCStatus; }

status_t BPath::SetTo(const entry_ref* ref) {
    Unset();
    if (ref == nullptr) return fCStatus = B_BAD_VALUE;
    BEntry entry(ref);
    return SetTo(&entry);
}

status_t BPath::SetTo(const BEntry* entry) {
    Unset();
    if (entry == nullptr) return fCStatus = B_BAD_VALUE;
    const status_t status = entry->GetPath(this);
    // GetPath writes into this very object, so a failure may leave something behind that has to be
    // cleared. Unset also resets the status to B_NO_INIT, which is why the real status is assigned
    // after it.
    if (status != B_OK) Unset();
    return fCStatus = status;
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize) {
    Unset();
    if (path == nullptr || path[0] == '\0') return fCStatus = B_BAD_VALUE;
    // An absolute leaf is refused, but it may have several components: "/a/b" with "c/../d" gives
    // "/a/b/d". An empty leaf adds nothing.
    if (leaf != nullptr && leaf[0] == '/') return fCStatus = B_BAD_VALUE;
    std::string absolute;
    status_t status = MakeAbsolute(path, &absolute);
    if (status != B_OK) return fCStatus = status;
    if (leaf != nullptr) absolute = JoinPath(absolute, leaf);
    return SetToAbsolute(absolute, normalize);
}

status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize) {
    Unset();
    if (dir == nullptr || (leaf != nullptr && leaf[0] == '/')) return fCStatus = B_BAD_VALUE;
    if (dir->InitCheck() != B_OK) return fCStatus = dir->InitCheck();
    std::string dirPath;
    // The path comes from the open descriptor, so a directory renamed since it was opened gives
    // its present path.
    const status_t status = PathOfFd(dir->fFd, &dirPath);
    if (status != B_OK) return fCStatus = status;
    return SetToAbsolute(leaf != nullptr ? JoinPath(dirPath, leaf) : dirPath, normalize);
}

void BPath::Unset() {
    fPath.clear();
    fCStatus = B_NO_INIT;
}

// The lexical pass runs in both modes and enforces the name limits. With normalize the directory
// part must exist: if /a/link points to /x/y, "/a/link/../b" becomes "/x/b", while the lexical
// form would be "/a/b".
status_t BPath::SetToAbsolute(const std::string& path, bool normalize) {
    std::string result;
    status_t status = NormalizeLexically(path, &result);
    if (status == B_OK && normalize) {
        // The kernel's view of the original text, so that ".." after a symbolic link goes
        // where the system goes.
        status = ResolveEntry(path, false, &result);
    }
    // When ResolveEntry fails, result may still hold the lexical text, so it is dropped here.
    fPath = status == B_OK ? result : std::string();
    return fCStatus = status;
}

status_t BPath::Append(const char* path, bool normalize) {
    if (fCStatus != B_OK) return fCStatus;
    if (path == nullptr || path[0] == '/') return B_BAD_VALUE;
    if (path[0] == '\0') return B_OK;
    // SetToAbsolute overwrites fPath even on failure, so the copy is needed to restore it.
    const std::string previous = fPath;
    const status_t status = SetToAbsolute(JoinPath(previous, path), normalize);
    // A failed append leaves the path as it was.
    if (status != B_OK) {
        fPath = previous;
        fCStatus = B_OK;
    }
    return status;
}

// The pointer refers to this object's own text and is valid only until the path is changed or
// destroyed.
const char* BPath::Path() const { return fCStatus == B_OK ? fPath.c_str() : nullptr; }

const char* BPath::Leaf() const {
    if (fCStatus != B_OK) return nullptr;
    // The stored text is absolute, so a slash is found: "/a/b" gives "b" and the root gives an
    // empty string.
    return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::GetParent(BPath* path) const {
    if (path == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    if (fPath == "/") return B_ENTRY_NOT_FOUND;
    std::string dir, leaf;
    SplitPath(fPath, &dir, &leaf);
    // dir is a separate copy, so path may be this same object.
    return path->SetTo(dir.c_str());
}

bool BPath::operator==(const BPath& item) const {
    return fCStatus == item.fCStatus && fPath == item.fPath;
}

// The text is compared as given, without normalising it: "/a/" does not equal a stored "/a". A
// null equals an object that holds no valid path.
bool BPath::operator==(const char* path) const {
    if (fCStatus != B_OK || path == nullptr) return fCStatus != B_OK && path == nullptr;
    return fPath == path;
}

BPath& BPath::operator=(const BPath& item) {
    fPath = item.fPath;
    fCStatus = item.fCStatus;
    return *this;
}

// The status of SetTo is not returned; InitCheck tells whether the assignment worked.
BPath& BPath::operator=(const char* path) {
    if (path == nullptr) {
        Unset();
    } else {
        SetTo(path);
    }
    return *this;
}
