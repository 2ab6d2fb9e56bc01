// The user's type registry on disk. Each installed type has one record file, a flattened
// BMessage: <dir>/<supertype>/<subtype> for a type, <dir>/<supertype>/@super for a supertype
// (names in lower case; "@" cannot occur in a type, and the names "." and ".." are stored as
// "@." and "@.."). Records are replaced whole through a rename, so a reader never sees half
// a record.
#ifndef WISP_PLATFORM_MIME_REGISTRY_H
#define WISP_PLATFORM_MIME_REGISTRY_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class BMessage;

namespace wisp_storage {

// The fields of a record.
constexpr char kRecordType[] = "type";
constexpr char kRecordShortDescription[] = "short description";
constexpr char kRecordLongDescription[] = "long description";
constexpr char kRecordPreferredApp[] = "preferred app";
constexpr char kRecordAppHint[] = "app hint";
constexpr char kRecordAttrInfo[] = "attr info";
constexpr char kRecordExtensions[] = "extensions";
constexpr char kRecordSupportedTypes[] = "supported types";

// WISP_MIME_DIR, else $XDG_CONFIG_HOME/wisp3/mime, else $HOME/.config/wisp3/mime; "" when
// none of them is set.
std::string MimeRegistryDirectory();

// The lower-case form under which types are compared and stored.
std::string LowerCase(const std::string& text);

bool IsTypeInstalled(const std::string& type);
// B_ENTRY_NOT_FOUND when the type is not installed.
status_t ReadTypeRecord(const std::string& type, BMessage* record);
// Writes the record, installing the type (and its supertype) as needed.
status_t WriteTypeRecord(const std::string& type, const BMessage& record);
status_t DeleteTypeRecord(const std::string& type);

// The installed subtypes of supertype, or with an empty supertype the installed supertypes;
// as the records name them, sorted.
status_t ListInstalledTypes(const std::string& supertype, std::vector<std::string>* types);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_MIME_REGISTRY_H
