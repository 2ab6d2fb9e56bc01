// BMimeType: a file type ("text/plain", or the supertype "text") and its entry in the user's
// type registry: descriptions, file extensions, attribute descriptions, preferred application,
// application hint, and for applications the types they support. The registry is a directory
// (WISP_MIME_DIR, else $XDG_CONFIG_HOME/wisp3/mime, else ~/.config/wisp3/mime); the system's
// shared database (WISP_SYSTEM_MIME_DIR, else /usr/share/mime; empty: none) supplies short
// descriptions and extensions that the registry does not have.
#ifndef _MIME_TYPE_H
#define _MIME_TYPE_H

#include <Mime.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

#include <string>

class BMessage;
struct entry_ref;

class BMimeType {
public:
    BMimeType();
    BMimeType(const char* type);
    BMimeType(const BMimeType& type);
    virtual ~BMimeType();

    BMimeType& operator=(const BMimeType& type);

    // A valid type is a supertype, or a supertype, "/" and a subtype, of printable ASCII
    // characters other than blanks and ()<>@,;:\"/[]?=, shorter than B_MIME_TYPE_LENGTH.
    // An invalid text gives B_BAD_VALUE and leaves the object without a type.
    status_t SetTo(const char* type);
    status_t SetType(const char* type) { return SetTo(type); }
    void Unset();
    status_t InitCheck() const;

    // NULL while no valid type is set.
    const char* Type() const;
    bool IsValid() const;
    bool IsSupertypeOnly() const;
    bool IsInstalled() const;
    status_t GetSupertype(BMimeType* supertype) const;

    // Types compare without regard to case.
    bool operator==(const BMimeType& type) const;
    bool operator==(const char* type) const;
    bool operator!=(const BMimeType& type) const { return !(*this == type); }
    // The same type, or a supertype and one of its subtypes.
    bool Contains(const BMimeType* type) const;

    // Installing a subtype installs its supertype too; B_FILE_EXISTS when already installed.
    status_t Install();
    // B_DIRECTORY_NOT_EMPTY for a supertype that still has subtypes.
    status_t Delete();

    // The setters install the type when it is not installed yet; NULL removes the value.
    // Texts go into buffers of B_MIME_TYPE_LENGTH bytes.
    status_t GetShortDescription(char* description) const;
    status_t SetShortDescription(const char* description);
    status_t GetLongDescription(char* description) const;
    status_t SetLongDescription(const char* description);
    status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
    status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);
    status_t GetAppHint(entry_ref* ref) const;
    status_t SetAppHint(const entry_ref* ref);
    // A message of the caller's making, kept as it is.
    status_t GetAttrInfo(BMessage* info) const;
    status_t SetAttrInfo(const BMessage* info);
    // Extensions without the dot, as the strings "extensions".
    status_t GetFileExtensions(BMessage* extensions) const;
    status_t SetFileExtensions(const BMessage* extensions);
    // For an application's signature: the types it handles, as the strings "types".
    status_t GetSupportedTypes(BMessage* types) const;
    status_t SetSupportedTypes(const BMessage* types, bool fullSync = true);
    // The installed applications that handle this type: the strings "applications", first the
    // be:sub (int32) ones that name this very type, then the be:super (int32) ones that name
    // only its supertype.
    status_t GetSupportingApps(BMessage* signatures) const;

    static bool IsValid(const char* type);
    // All installed types ("types"), those of one supertype ("types"), or the supertypes
    // ("super_types").
    static status_t GetInstalledTypes(BMessage* types);
    static status_t GetInstalledTypes(const char* supertype, BMessage* subtypes);
    static status_t GetInstalledSupertypes(BMessage* supertypes);

private:
    status_t GetText(const char* field, char* buffer) const;
    status_t SetText(const char* field, const char* text);
    status_t GetMessage(const char* field, BMessage* message) const;
    status_t SetMessage(const char* field, const BMessage* message);

    std::string fType;
    status_t fCStatus;
};

#endif  // _MIME_TYPE_H
