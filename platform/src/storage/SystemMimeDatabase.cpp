// Reading the two things we need from a freedesktop.org type file, by plain text search: the
// files are machine-written by update-mime-database, one element per line.
#include "SystemMimeDatabase.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "MimeRegistry.h"

namespace wisp_storage {
namespace {

// Finds a type's description and extensions in the XML files of the shared MIME database.
// ReadTypeFile maps the type to a path in lower case, so "Text/Plain" reads text/plain.xml below
// the database directory, and loads the whole file. The two lookup functions then search that text
// for fixed tags and pass what they find through DecodeEntities. Nothing is cached: each lookup
// reads the environment and the file again.
bool ReadTypeFile(const std::string& type, std::string* content) {
    const std::string directory = SystemMimeDirectory();
    const size_t slash = type.find('/');
    // An empty directory means that no system database is wanted, and a type without a slash, such
    // as a bare supertype, has no file of its own.
    if (directory.empty() || slash == std::string::npos) return false;
    const std::string super = LowerCase(type.substr(0, slash));
    const std::string sub = LowerCase(type.substr(slash + 1));
    if (super == "." || super == ".." || sub == "." || sub == "..") return false;
    std::ifstream file(directory + "/" + super + "/" + sub + ".xml");
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    *content = text.str();
    return true;
}

struct XmlEntity {
    const char* entity;
    char character;
};

// No entity is the beginning of another, so the order of the rows does not affect the result.
constexpr XmlEntity kXmlEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'},
};

// The text is decoded in a single pass and replaced characters are not looked at again: "&amp;lt;"
// becomes "&lt;" and not "<". Entities missing from the table, such as numeric ones, are copied
// unchanged.
std::string DecodeEntities(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const XmlEntity& row : kXmlEntities) {
            const std::string entity = row.entity;
            if (text.compare(i, entity.size(), entity) == 0) {
                result += row.character;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) result += text[i++];
    }
    return result;
}

}  // namespace

std::string SystemMimeDirectory() {
    const char* configured = getenv("WISP_SYSTEM_MIME_DIR");
    if (configured != nullptr) return configured;
    return "/usr/share/mime";
}

bool SystemShortDescription(const std::string& type, std::string* description) {
    std::string content;
    if (!ReadTypeFile(type, &content)) return false;
    // Translations carry an xml:lang attribute; the untranslated comment has none.
    const std::string open = "<comment>";
    // The search text includes the closing bracket, so a tag with attributes does not match.
    const size_t start = content.find(open);
    if (start == std::string::npos) return false;
    const size_t end = content.find("</comment>", start);
    if (end == std::string::npos) return false;
    *description = DecodeEntities(content.substr(start + open.size(), end - start - open.size()));
    // An empty comment counts as no description.
    return !description->empty();
}

bool SystemExtensions(const std::string& type, std::vector<std::string>* extensions) {
    std::string content;
    if (!ReadTypeFile(type, &content)) return false;
    // The list is cleared only once the file was read; when that fails, the caller's list keeps
    // its old content.
    extensions->clear();
    const std::string open = "<glob pattern=\"*.";
    // Patterns that do not begin with "*." are not matched at all. A pattern "*.txt" adds "txt",
    // and "*.tar.gz" adds "tar.gz", since inner dots are allowed. Extensions keep the order of the
    // file.
    for (size_t start = content.find(open); start != std::string::npos;
         start = content.find(open, start + 1)) {
        const size_t from = start + open.size();
        const size_t end = content.find('"', from);
        if (end == std::string::npos) break;
        const std::string extension = DecodeEntities(content.substr(from, end - from));
        // Only plain extensions; patterns such as "*.[ch]" or "*.tar.*" are not extensions.
        if (!extension.empty() && extension.find_first_of("*?[]/") == std::string::npos) {
            extensions->push_back(extension);
        }
    }
    return !extensions->empty();
}

}  // namespace wisp_storage
