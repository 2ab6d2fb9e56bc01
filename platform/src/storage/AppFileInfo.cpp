// BAppFileInfo: signature, launch flags, supported types and versions in attributes.
#include <AppFileInfo.h>

#include <string.h>

#include <File.h>
#include <Message.h>
#include <MimeType.h>
#include <TypeConstants.h>

#include <string>

#include "AttrText.h"
#include "MimeRegistry.h"

using namespace wisp_storage;

namespace {

// Keeps an application's description in attributes of its file: each getter reads one attribute,
// each setter writes or removes one. Fixed-size values go through ReadFixed and WriteFixed, the
// signature through the text helpers, and the supported types as a flattened BMessage. The methods
// that touch the file first give back fCStatus when it is not B_OK, so SetTo has to succeed before
// them. SetSupportedTypes goes one step further and passes the list on to the MIME registry under
// the file's signature, which should therefore be set first.
constexpr char kSignatureAttr[] = "BEOS:APP_SIG";
constexpr char kFlagsAttr[] = "BEOS:APP_FLAGS";
constexpr char kSupportedTypesAttr[] = "BEOS:FILE_TYPES";
constexpr char kAppVersionAttr[] = "BEOS:APP_VERSION";
constexpr char kSystemVersionAttr[] = "BEOS:SYS_VERSION";
constexpr type_code kFlagsType = 'APPF';
constexpr type_code kVersionType = 'APPV';

const char* VersionAttr(version_kind kind) {
    switch (kind) {
        case B_APP_VERSION_KIND: return kAppVersionAttr;
        case B_SYSTEM_VERSION_KIND: return kSystemVersionAttr;
    }
    // Reached for a value outside the two known kinds; the callers turn the null into B_BAD_VALUE.
    return nullptr;
}

// A fixed-size value stored as its bytes.
status_t ReadFixed(const BNode* node, const char* name, void* value, size_t size) {
    // The stored size must match exactly: a 2-byte attribute read into a uint32 gives B_BAD_VALUE
    // rather than a half-filled value. The stored type is handed back to ReadAttr as it is, so a
    // differing type code is not rejected here.
    attr_info info;
    const status_t status = node->GetAttrInfo(name, &info);
    if (status != B_OK) return status;
    if (info.size != static_cast<off_t>(size)) return B_BAD_VALUE;
    const ssize_t got = node->ReadAttr(name, info.type, 0, value, size);
    if (got < 0) return static_cast<status_t>(got);
    return static_cast<size_t>(got) == size ? B_OK : B_BAD_VALUE;
}

// A write that stores fewer bytes than asked counts as B_ERROR, so B_OK means that the whole value
// was written.
status_t WriteFixed(BNode* node, const char* name, type_code type, const void* value, size_t size) {
    const ssize_t written = node->WriteAttr(name, type, 0, value, size);
    if (written < 0) return static_cast<status_t>(written);
    return static_cast<size_t>(written) == size ? B_OK : B_ERROR;
}

}  // namespace

BAppFileInfo::BAppFileInfo() : fWhere(B_USE_ATTRIBUTES) {}

BAppFileInfo::BAppFileInfo(BFile* file) : BAppFileInfo() { SetTo(file); }

BAppFileInfo::~BAppFileInfo() {}

status_t BAppFileInfo::SetTo(BFile* file) { return BNodeInfo::SetTo(file); }

status_t BAppFileInfo::GetSignature(char* signature) const {
    if (signature == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    std::string text;
    const status_t status = ReadTextAttr(fNode, kSignatureAttr, B_MIME_TYPE_LENGTH, &text);
    // ReadTextAttr returns only text shorter than B_MIME_TYPE_LENGTH, so text and zero together
    // take at most that many bytes, which the caller's buffer must hold. On failure the buffer is
    // left untouched.
    if (status == B_OK) memcpy(signature, text.c_str(), text.size() + 1);
    return status;
}

status_t BAppFileInfo::SetSignature(const char* signature) {
    if (fCStatus != B_OK) return fCStatus;
    // A null signature skips the validity check because WriteTextAttr takes it as a request to
    // remove the attribute.
    if (signature != nullptr && !BMimeType::IsValid(signature)) return B_BAD_VALUE;
    return WriteTextAttr(fNode, kSignatureAttr, B_MIME_STRING_TYPE, signature, true);
}

status_t BAppFileInfo::GetAppFlags(uint32* flags) const {
    if (flags == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    return ReadFixed(fNode, kFlagsAttr, flags, sizeof(*flags));
}

status_t BAppFileInfo::SetAppFlags(uint32 flags) {
    if (fCStatus != B_OK) return fCStatus;
    return WriteFixed(fNode, kFlagsAttr, kFlagsType, &flags, sizeof(flags));
}

status_t BAppFileInfo::RemoveAppFlags() {
    if (fCStatus != B_OK) return fCStatus;
    // The status of RemoveAttr is passed on unchanged, so flags that were never set are reported
    // as an error, unlike in the setters that remove on null.
    return fNode->RemoveAttr(kFlagsAttr);
}

status_t BAppFileInfo::GetSupportedTypes(BMessage* types) const {
    if (types == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    attr_info info;
    status_t status = fNode->GetAttrInfo(kSupportedTypesAttr, &info);
    if (status != B_OK) return status;
    std::string bytes(static_cast<size_t>(info.size), '\0');
    const ssize_t got =
        fNode->ReadAttr(kSupportedTypesAttr, info.type, 0, bytes.empty() ? nullptr : &bytes[0],
                        bytes.size());
    if (got < 0) return static_cast<status_t>(got);
    // Unflattens the number of bytes really read, which may be less than the size asked for
    // before.
    return types->Unflatten(bytes.data(), got);
}

status_t BAppFileInfo::SetSupportedTypes(const BMessage* types, bool syncAll) {
    if (fCStatus != B_OK) return fCStatus;
    const char* type = nullptr;
    // All types are checked before anything is written, so one invalid type leaves both the
    // attribute and the registry as they were.
    for (int32 i = 0; types != nullptr && types->FindString("types", i, &type) == B_OK; i++) {
        if (!BMimeType::IsValid(type)) return B_BAD_VALUE;
    }
    status_t status = B_OK;
    if (types == nullptr) {
        status = fNode->RemoveAttr(kSupportedTypesAttr);
        // Removing a list that is not there counts as success, and the registry is still updated
        // below.
        if (status == B_ENTRY_NOT_FOUND) status = B_OK;
    } else {
        const ssize_t size = types->FlattenedSize();
        if (size < 0) return static_cast<status_t>(size);
        std::string bytes(static_cast<size_t>(size), '\0');
        status = types->Flatten(&bytes[0], size);
        if (status == B_OK) {
            status = WriteFixed(fNode, kSupportedTypesAttr, B_MESSAGE_TYPE, bytes.data(),
                                bytes.size());
        }
    }
    if (status != B_OK) return status;
    // The registry learns which types the signature's application handles.
    char signature[B_MIME_TYPE_LENGTH];
    // Without a readable signature there is no application to register the types for; the
    // attribute is already written, so the call has succeeded.
    if (GetSignature(signature) != B_OK) return B_OK;
    BMimeType application(signature);
    // A failure here is returned although the file's attribute has already changed; nothing is
    // rolled back. Null types are passed on as well.
    return application.SetSupportedTypes(types, syncAll);
}

status_t BAppFileInfo::SetSupportedTypes(const BMessage* types) {
    return SetSupportedTypes(types, false);
}

bool BAppFileInfo::IsSupportedType(const char* type) const {
    BMimeType wanted(type);
    BMessage types;
    if (wanted.InitCheck() != B_OK || GetSupportedTypes(&types) != B_OK) return false;
    const char* supported = nullptr;
    for (int32 i = 0; types.FindString("types", i, &supported) == B_OK; i++) {
        const BMimeType candidate(supported);
        // A listed supertype covers its subtypes: with "text" in the list, "text/plain" is
        // supported. A listed "application/octet-stream" accepts every valid type.
        if (candidate.Contains(&wanted) || candidate == "application/octet-stream") return true;
    }
    return false;
}

bool BAppFileInfo::Supports(BMimeType* type) const {
    BMessage types;
    if (type == nullptr || type->InitCheck() != B_OK || GetSupportedTypes(&types) != B_OK) {
        return false;
    }
    const char* supported = nullptr;
    for (int32 i = 0; types.FindString("types", i, &supported) == B_OK; i++) {
        // Unlike IsSupportedType, this wants the type itself in the list: "text" does not match
        // "text/plain" here.
        if (*type == supported) return true;
    }
    return false;
}

status_t BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const {
    const char* name = VersionAttr(kind);
    if (info == nullptr || name == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    // Read into a local record first, so that the caller's info stays unchanged when the attribute
    // is missing or has another size.
    version_info stored;
    const status_t status = ReadFixed(fNode, name, &stored, sizeof(stored));
    if (status != B_OK) return status;
    // The texts of a record written elsewhere may lack their terminating zeros.
    stored.short_info[sizeof(stored.short_info) - 1] = '\0';
    stored.long_info[sizeof(stored.long_info) - 1] = '\0';
    *info = stored;
    return B_OK;
}

status_t BAppFileInfo::SetVersionInfo(const version_info* info, version_kind kind) {
    const char* name = VersionAttr(kind);
    if (name == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    if (info == nullptr) {
        const status_t status = fNode->RemoveAttr(name);
        return status == B_ENTRY_NOT_FOUND ? B_OK : status;
    }
    // The struct is stored byte for byte, so its layout is the attribute's format: a change of its
    // size makes GetVersionInfo refuse the records already stored.
    return WriteFixed(fNode, name, kVersionType, info, sizeof(*info));
}

void BAppFileInfo::SetInfoLocation(info_location location) { fWhere = location; }

// The location is a bit mask, so this and IsUsingResources can both be true.
bool BAppFileInfo::IsUsingAttributes() const { return (fWhere & B_USE_ATTRIBUTES) != 0; }

bool BAppFileInfo::IsUsingResources() const { return (fWhere & B_USE_RESOURCES) != 0; }
