// BNodeInfo: type, preferred application and application hint in the node's attributes.
#include <NodeInfo.h>

#include <string.h>

#include <Entry.h>
#include <MimeType.h>
#include <Node.h>
#include <Path.h>
#include <TypeConstants.h>

#include "AttrText.h"

using namespace wisp_storage;

namespace {
// Reads and writes three text attributes on a node that the caller supplies. SetTo checks the node
// and keeps the pointer only when InitCheck succeeds, so fNode is non-null just when fCStatus is
// B_OK. The getters and setters test that status before they pass fNode to ReadTextAttr or
// WriteTextAttr. The object does not own the node, which must therefore outlive its use here.
constexpr char kTypeAttr[] = "mime_type";
constexpr char kPreferredAppAttr[] = "BEOS:PREF_APP";
constexpr char kAppHintAttr[] = "BEOS:PPATH";
}  // namespace

BNodeInfo::BNodeInfo() : fNode(nullptr), fCStatus(B_NO_INIT) {}

BNodeInfo::BNodeInfo(BNode* node) : BNodeInfo() { SetTo(node); }

BNodeInfo::~BNodeInfo() {}

status_t BNodeInfo::SetTo(BNode* node) {
    fNode = nullptr;
    if (node == nullptr) return fCStatus = B_BAD_VALUE;
    fCStatus = node->InitCheck();
    if (fCStatus == B_OK) fNode = node;
    return fCStatus;
}

status_t BNodeInfo::InitCheck() const { return fCStatus; }

// The caller's buffer must have room for the text and its terminating zero, which the extra byte
// in the copy supplies. On failure the buffer is left untouched.
status_t BNodeInfo::GetType(char* type) const {
    if (type == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string text;
    const status_t status = ReadTextAttr(fNode, kTypeAttr, B_MIME_TYPE_LENGTH, &text);
    if (status == B_OK) memcpy(type, text.c_str(), text.size() + 1);
    return status;
}

status_t BNodeInfo::SetType(const char* type) {
    if (fCStatus != B_OK) return fCStatus;
    // The length test leaves room for the terminating zero within B_MIME_TYPE_LENGTH, the limit
    // GetType reads with. The form of the type is not checked, unlike in SetPreferredApp.
    if (type != nullptr && strlen(type) >= B_MIME_TYPE_LENGTH) return B_BAD_VALUE;
    // Other programs read user.mime_type as bare text, without a terminating zero.
    return WriteTextAttr(fNode, kTypeAttr, B_MIME_STRING_TYPE, type, false);
}

status_t BNodeInfo::GetPreferredApp(char* signature, app_verb verb) const {
    // B_OPEN is the one verb supported; another one gives B_BAD_VALUE even on an object that was
    // not initialised.
    if (signature == nullptr || verb != B_OPEN) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string text;
    const status_t status = ReadTextAttr(fNode, kPreferredAppAttr, B_MIME_TYPE_LENGTH, &text);
    if (status == B_OK) memcpy(signature, text.c_str(), text.size() + 1);
    return status;
}

status_t BNodeInfo::SetPreferredApp(const char* signature, app_verb verb) {
    if (verb != B_OPEN) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    if (signature != nullptr && !BMimeType::IsValid(signature)) return B_BAD_VALUE;
    return WriteTextAttr(fNode, kPreferredAppAttr, B_MIME_STRING_TYPE, signature, true);
}

// The hint is stored as path text and turned into an entry_ref at each call.
status_t BNodeInfo::GetAppHint(entry_ref* ref) const {
    if (ref == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string path;
    const status_t status = ReadTextAttr(fNode, kAppHintAttr, B_PATH_NAME_LENGTH, &path);
    return status != B_OK ? status : get_ref_for_path(path.c_str(), ref);
}

status_t BNodeInfo::SetAppHint(const entry_ref* ref) {
    if (fCStatus != B_OK) return fCStatus;
    BPath path;
    // A failed SetTo stores its error in path, so InitCheck returns the reason. The text from
    // Path() belongs to this local object, which lives until the write has returned.
    if (ref != nullptr && path.SetTo(ref) != B_OK) return path.InitCheck();
    return WriteTextAttr(fNode, kAppHintAttr, B_MIME_STRING_TYPE,
                         ref != nullptr ? path.Path() : nullptr, true);
}
