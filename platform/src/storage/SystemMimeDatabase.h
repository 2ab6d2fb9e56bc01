// The system's shared MIME database (the freedesktop.org layout): a short description and
// the file extensions of a type, read from <dir>/<supertype>/<subtype>.xml.
#ifndef WISP_PLATFORM_SYSTEM_MIME_DATABASE_H
#define WISP_PLATFORM_SYSTEM_MIME_DATABASE_H

#include <string>
#include <vector>

namespace wisp_storage {

// WISP_SYSTEM_MIME_DIR when it is set (empty: no system database), else /usr/share/mime.
std::string SystemMimeDirectory();

// The untranslated <comment> of the type; false when the database has none.
bool SystemShortDescription(const std::string& type, std::string* description);

// The extensions of the type's plain "*.ext" glob patterns; false when it has none.
bool SystemExtensions(const std::string& type, std::vector<std::string>* extensions);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_SYSTEM_MIME_DATABASE_H
