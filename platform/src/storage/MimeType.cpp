// BMimeType: type text validation, and the type's record in the user's registry.
#include <MimeType.h>

#include <string.h>

#include <Entry.h>
#include <Message.h>
#include <Path.h>

#include <set>
#include <vector>

#include "MimeRegistry.h"
#include "SystemMimeDatabase.h"

using namespace wisp_storage;

namespace {

// The "tspecials" of MIME, which cannot stand in a type; "/" only as the one separator.
constexpr char kSpecialCharacters[] = "()<>@,;:\\\"/[]?=";

// The cast makes bytes from 0x80 up compare as 128 to 255, so they fail the upper bound instead of
// turning negative. The lower bound also rejects NUL, which strchr would otherwise find as the
// terminator of the list. A slash fails here too, so a caller that allows one must test for it
// first.
bool IsTypeCharacter(char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    return code > ' ' && code < 127 && strchr(kSpecialCharacters, c) == nullptr;
}

// Copies text into a buffer of size bytes, cut at a character boundary if it is too long.
void CopyText(const std::string& text, char* buffer, size_t size) {
    // The size must be at least 1, as one byte is kept for the terminator. With size 4 and the
    // four bytes 61 62 C3 A9 ("ab" and a two-byte character), length drops to 3, byte 3 is a
    // continuation byte, so length becomes 2; byte 2 is a lead byte and the loop stops. The result
    // is "ab", not half a character.
    size_t length = text.size();
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) length--;
    }
    memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Reads the record of type (a new one when it is not installed), lets change edit it, and
// writes it back.
template <typename Change>
status_t ChangeRecord(const std::string& type, Change change) {
    // A setter on a type that is not installed therefore installs it, even when the change only
    // removes a field. Read errors other than a missing record are passed on without writing, so a
    // record that cannot be read is not replaced by an almost empty one.
    BMessage record;
    status_t status = ReadTypeRecord(type, &record);
    if (status == B_ENTRY_NOT_FOUND) {
        record.MakeEmpty();
        status = record.AddString(kRecordType, type.c_str());
    }
    // The change edits only the copy in memory. If it fails, the stored record stays as it was.
    if (status == B_OK) status = change(record);
    return status == B_OK ? WriteTypeRecord(type, record) : status;
}

// The list must not be null. It ends at the first index without a string, so a message with no
// "types" field passes as an empty list.
status_t CheckTypeList(const BMessage* types) {
    const char* type = nullptr;
    for (int32 i = 0; types->FindString("types", i, &type) == B_OK; i++) {
        if (!BMimeType::IsValid(type)) return B_BAD_VALUE;
    }
    return B_OK;
}

}  // namespace

BMimeType::BMimeType() : fCStatus(B_NO_INIT) {}

// Delegating to the default constructor gives fCStatus a value before SetTo runs. The outcome of
// SetTo is not returned here, so callers learn of a bad type through InitCheck.
BMimeType::BMimeType(const char* type) : BMimeType() { SetTo(type); }

BMimeType::BMimeType(const BMimeType& type) : fType(type.fType), fCStatus(type.fCStatus) {}

BMimeType::~BMimeType() {}

BMimeType& BMimeType::operator=(const BMimeType& type) {
    fType = type.fType;
    fCStatus = type.fCStatus;
    return *this;
}

// Accepts a bare supertype such as "text" as well as "text/plain". The length has to stay below
// B_MIME_TYPE_LENGTH so that the text and its terminator fit a buffer of that size.
bool BMimeType::IsValid(const char* type) {
    if (type == nullptr) return false;
    const size_t length = strlen(type);
    if (length == 0 || length >= B_MIME_TYPE_LENGTH) return false;
    bool slash = false;
    for (size_t i = 0; i < length; i++) {
        if (type[i] == '/') {
            // Refuses a second slash and an empty part on either side: "a/b/c", "/plain" and
            // "text/" all fail.
            if (slash || i == 0 || i == length - 1) return false;
            slash = true;
        } else if (!IsTypeCharacter(type[i])) {
            return false;
        }
    }
    return true;
}

// A rejected text does not leave the former type in place: the object ends up empty with
// B_BAD_VALUE.
status_t BMimeType::SetTo(const char* type) {
    Unset();
    if (!IsValid(type)) return fCStatus = B_BAD_VALUE;
    fType = type;
    return fCStatus = B_OK;
}

void BMimeType::Unset() {
    fType.clear();
    fCStatus = B_NO_INIT;
}

status_t BMimeType::InitCheck() const { return fCStatus; }

// The pointer refers to the object's own string, so it must not be used after the object is set
// again, unset, assigned to or destroyed.
const char* BMimeType::Type() const { return fCStatus == B_OK ? fType.c_str() : nullptr; }

bool BMimeType::IsValid() const { return fCStatus == B_OK; }

bool BMimeType::IsSupertypeOnly() const {
    return fCStatus == B_OK && fType.find('/') == std::string::npos;
}

bool BMimeType::IsInstalled() const { return fCStatus == B_OK && IsTypeInstalled(fType); }

status_t BMimeType::GetSupertype(BMimeType* supertype) const {
    // Both the status and the supertype text are taken before Unset, which would wipe them when
    // supertype is this object. "text/plain" yields "text"; a type that is already a supertype
    // yields B_BAD_VALUE. Whenever the pointer is not null, a failure leaves the result unset.
    if (supertype == nullptr) return B_BAD_VALUE;
    // supertype may be this very object.
    const status_t status = IsSupertypeOnly() ? B_BAD_VALUE : fCStatus;
    const std::string super = fType.substr(0, fType.find('/'));
    supertype->Unset();
    return status != B_OK ? status : supertype->SetTo(super.c_str());
}

bool BMimeType::operator==(const BMimeType& type) const {
    // Two objects without a valid type are equal even if their error codes differ, for instance
    // B_NO_INIT and B_BAD_VALUE. One valid and one invalid object are never equal.
    if (fCStatus != B_OK || type.fCStatus != B_OK) {
        return fCStatus != B_OK && type.fCStatus != B_OK;
    }
    return LowerCase(fType) == LowerCase(type.fType);
}

bool BMimeType::operator==(const char* type) const {
    // A null text plays the part of an unset type here, so it equals only an object without a
    // valid type.
    if (fCStatus != B_OK || type == nullptr) return fCStatus != B_OK && type == nullptr;
    return LowerCase(fType) == LowerCase(type);
}

// A type contains itself, and a supertype contains its subtypes: "text" contains "text/plain", but
// not the other way round. Both comparisons go through operator== and so ignore case.
bool BMimeType::Contains(const BMimeType* type) const {
    if (type == nullptr || fCStatus != B_OK || type->fCStatus != B_OK) return false;
    if (*this == *type) return true;
    BMimeType super;
    return IsSupertypeOnly() && type->GetSupertype(&super) == B_OK && super == *this;
}

status_t BMimeType::Install() {
    if (fCStatus != B_OK) return fCStatus;
    // An existing record is left alone, as writing the fresh one below would drop its descriptions
    // and other fields.
    if (IsTypeInstalled(fType)) return B_FILE_EXISTS;
    BMessage record;
    record.AddString(kRecordType, fType.c_str());
    return WriteTypeRecord(fType, record);
}

status_t BMimeType::Delete() {
    if (fCStatus != B_OK) return fCStatus;
    return DeleteTypeRecord(fType);
}

status_t BMimeType::GetText(const char* field, char* buffer) const {
    // The buffer must have room for B_MIME_TYPE_LENGTH bytes, whatever the length of the text.
    // B_ENTRY_NOT_FOUND stands both for a type that is not installed and for a record without the
    // field; GetShortDescription relies on this to look further in either case.
    if (buffer == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    BMessage record;
    const status_t status = ReadTypeRecord(fType, &record);
    if (status != B_OK) return status;
    const char* text = nullptr;
    if (record.FindString(field, &text) != B_OK) return B_ENTRY_NOT_FOUND;
    // The text belongs to the local record, so it has to be copied out before the function
    // returns.
    CopyText(text, buffer, B_MIME_TYPE_LENGTH);
    return B_OK;
}

status_t BMimeType::SetText(const char* field, const char* text) {
    if (fCStatus != B_OK) return fCStatus;
    // Longer text is refused rather than stored, since GetText could hand back only part of it.
    if (text != nullptr && strlen(text) >= B_MIME_TYPE_LENGTH) return B_BAD_VALUE;
    return ChangeRecord(fType, [&](BMessage& record) {
        // AddString appends to a field that exists already, and FindString would go on returning
        // the old first value, so the field is removed first. The result is ignored because the
        // field may not be there. A null text stops after this step and so clears the field.
        record.RemoveName(field);
        return text != nullptr ? record.AddString(field, text) : status_t(B_OK);
    });
}

status_t BMimeType::GetMessage(const char* field, BMessage* message) const {
    if (message == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    BMessage record;
    const status_t status = ReadTypeRecord(fType, &record);
    if (status != B_OK) return status;
    // As in GetText, a missing field is reported with the same code as a missing type, which
    // GetFileExtensions uses to decide on its fallback.
    return record.FindMessage(field, message) == B_OK ? B_OK : B_ENTRY_NOT_FOUND;
}

status_t BMimeType::SetMessage(const char* field, const BMessage* message) {
    if (fCStatus != B_OK) return fCStatus;
    return ChangeRecord(fType, [&](BMessage& record) {
        // Without this the new message would be added behind the old one, and GetMessage would
        // keep finding the old one. A null message only clears the field.
        record.RemoveName(field);
        return message != nullptr ? record.AddMessage(field, message) : status_t(B_OK);
    });
}

status_t BMimeType::GetShortDescription(char* description) const {
    const status_t status = GetText(kRecordShortDescription, description);
    // The user's record wins, and real errors are passed on. Past this line GetText has already
    // checked that the buffer is not null and that the type is valid, so both can be used without
    // another test.
    if (status != B_ENTRY_NOT_FOUND) return status;
    std::string system;
    if (!SystemShortDescription(fType, &system)) return status;
    CopyText(system, description, B_MIME_TYPE_LENGTH);
    return B_OK;
}

status_t BMimeType::SetShortDescription(const char* description) {
    return SetText(kRecordShortDescription, description);
}

status_t BMimeType::GetLongDescription(char* description) const {
    return GetText(kRecordLongDescription, description);
}

status_t BMimeType::SetLongDescription(const char* description) {
    return SetText(kRecordLongDescription, description);
}

status_t BMimeType::GetPreferredApp(char* signature, app_verb verb) const {
    if (verb != B_OPEN) return B_BAD_VALUE;
    return GetText(kRecordPreferredApp, signature);
}

status_t BMimeType::SetPreferredApp(const char* signature, app_verb verb) {
    if (verb != B_OPEN) return B_BAD_VALUE;
    // A signature has the form of a MIME type and must pass the same check; null is let through to
    // clear the field.
    if (signature != nullptr && !IsValid(signature)) return B_BAD_VALUE;
    return SetText(kRecordPreferredApp, signature);
}

status_t BMimeType::GetAppHint(entry_ref* ref) const {
    if (ref == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    BMessage record;
    const status_t status = ReadTypeRecord(fType, &record);
    if (status != B_OK) return status;
    // The hint is stored as a path and turned into an entry_ref on each read, so the result of
    // get_ref_for_path is part of what the caller can get back.
    const char* path = nullptr;
    if (record.FindString(kRecordAppHint, &path) != B_OK) return B_ENTRY_NOT_FOUND;
    return get_ref_for_path(path, ref);
}

status_t BMimeType::SetAppHint(const entry_ref* ref) {
    if (fCStatus != B_OK) return fCStatus;
    BPath path;
    // The path is resolved before the record is touched, so a bad ref leaves the registry
    // unchanged. A null ref skips this and clears the hint.
    if (ref != nullptr && path.SetTo(ref) != B_OK) return path.InitCheck();
    return ChangeRecord(fType, [&](BMessage& record) {
        record.RemoveName(kRecordAppHint);
        return ref != nullptr ? record.AddString(kRecordAppHint, path.Path()) : status_t(B_OK);
    });
}

status_t BMimeType::GetAttrInfo(BMessage* info) const { return GetMessage(kRecordAttrInfo, info); }

status_t BMimeType::SetAttrInfo(const BMessage* info) { return SetMessage(kRecordAttrInfo, info); }

status_t BMimeType::GetFileExtensions(BMessage* extensions) const {
    const status_t status = GetMessage(kRecordExtensions, extensions);
    // Only a missing field falls back to the system's list. A stored message hides that list even
    // if it names no extensions, and the two are not merged. The code also tells that extensions
    // is not null, as GetMessage checks it first.
    if (status != B_ENTRY_NOT_FOUND) return status;
    std::vector<std::string> system;
    if (!SystemExtensions(fType, &system)) return status;
    extensions->MakeEmpty();
    for (const std::string& extension : system) {
        extensions->AddString("extensions", extension.c_str());
    }
    return B_OK;
}

status_t BMimeType::SetFileExtensions(const BMessage* extensions) {
    return SetMessage(kRecordExtensions, extensions);
}

status_t BMimeType::GetSupportedTypes(BMessage* types) const {
    return GetMessage(kRecordSupportedTypes, types);
}

status_t BMimeType::SetSupportedTypes(const BMessage* types, bool) {
    // One invalid entry refuses the whole list before anything is written. The unnamed flag has no
    // effect on the result.
    if (types != nullptr && CheckTypeList(types) != B_OK) return B_BAD_VALUE;
    return SetMessage(kRecordSupportedTypes, types);
}

status_t BMimeType::GetSupportingApps(BMessage* signatures) const {
    // Reads the record of every installed subtype, so the cost grows with the size of the
    // registry. For "text/plain", an application listing "text/plain" goes into full and one
    // listing "text" goes into partial.
    if (signatures == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    const std::string exact = LowerCase(fType);
    // Left empty for a bare supertype, which switches off the partial matches below: its direct
    // supporters are already full matches.
    const std::string super = IsSupertypeOnly() ? std::string() : exact.substr(0, exact.find('/'));
    std::set<std::string> full, partial;

    std::vector<std::string> supertypes, subtypes;
    status_t status = ListInstalledTypes(std::string(), &supertypes);
    for (const std::string& supertype : supertypes) {
        if (status == B_OK) status = ListInstalledTypes(supertype, &subtypes);
        for (const std::string& application : subtypes) {
            BMessage record, types;
            // A record that cannot be read, or that lists no supported types, is passed over and
            // does not end the search.
            if (ReadTypeRecord(application, &record) != B_OK ||
                record.FindMessage(kRecordSupportedTypes, &types) != B_OK) {
                continue;
            }
            const char* type = nullptr;
            for (int32 i = 0; types.FindString("types", i, &type) == B_OK; i++) {
                const std::string supported = LowerCase(type);
                if (supported == exact) full.insert(application);
                if (!super.empty() && supported == super) partial.insert(application);
            }
        }
    }
    // The caller's message is first changed after this point, so a failed search leaves it as it
    // was.
    if (status != B_OK) return status;

    signatures->MakeEmpty();
    int32 fullCount = 0, partialCount = 0;
    for (const std::string& application : full) {
        signatures->AddString("applications", application.c_str());
        fullCount++;
    }
    for (const std::string& application : partial) {
        // An application that lists both the type and its supertype counts once, as a full match.
        if (full.count(application) != 0) continue;
        signatures->AddString("applications", application.c_str());
        partialCount++;
    }
    // Full matches were added first, so the two counts tell a reader where the groups divide: with
    // 2 and 3, entries 0 and 1 support the type itself and entries 2 to 4 only its supertype.
    signatures->AddInt32("be:sub", fullCount);
    signatures->AddInt32("be:super", partialCount);
    return B_OK;
}

status_t BMimeType::GetInstalledTypes(BMessage* types) {
    if (types == nullptr) return B_BAD_VALUE;
    types->MakeEmpty();
    std::vector<std::string> supertypes, subtypes;
    status_t status = ListInstalledTypes(std::string(), &supertypes);
    for (const std::string& supertype : supertypes) {
        // Checks the listing of the supertypes and, on later rounds, that of the previous
        // subtypes. After a failure the message keeps what was gathered so far, so the status has
        // to be looked at before the list is taken as complete.
        if (status != B_OK) break;
        types->AddString("types", supertype.c_str());
        status = ListInstalledTypes(supertype, &subtypes);
        for (const std::string& subtype : subtypes) types->AddString("types", subtype.c_str());
    }
    return status;
}

status_t BMimeType::GetInstalledTypes(const char* supertype, BMessage* subtypes) {
    // IsValid refuses null, so strchr is reached only with a real string; it then turns away full
    // types, which IsValid accepts.
    if (subtypes == nullptr || !IsValid(supertype) || strchr(supertype, '/') != nullptr) {
        return B_BAD_VALUE;
    }
    subtypes->MakeEmpty();
    std::vector<std::string> found;
    const status_t status = ListInstalledTypes(supertype, &found);
    for (const std::string& subtype : found) subtypes->AddString("types", subtype.c_str());
    return status;
}

status_t BMimeType::GetInstalledSupertypes(BMessage* supertypes) {
    if (supertypes == nullptr) return B_BAD_VALUE;
    supertypes->MakeEmpty();
    std::vector<std::string> found;
    const status_t status = ListInstalledTypes(std::string(), &found);
    for (const std::string& supertype : found) {
        // The names go into "super_types" here, while the other two listings use "types".
        supertypes->AddString("super_types", supertype.c_str());
    }
    return status;
}
