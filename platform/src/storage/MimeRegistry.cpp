// The user's type registry: one flattened BMessage per type in a directory tree.
#include "MimeRegistry.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.h>

#include <algorithm>
#include <atomic>

#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;
#include "PathName.h"

namespace wisp_storage {
namespace {

// Stores each type as a file named by its subtype in a directory named by its supertype; the
// supertype's own record lies there under this name. File names are lower case, so lookups ignore
// case, while the record keeps the spelling that listings give back. Writing a type makes sure of
// its supertype first and then replaces the record by a rename. The registry's place is read from
// the environment on each use, and no records are cached between calls.
constexpr char kSupertypeRecord[] = "@super";
// Unfinished files lie beside the records, as in "@tmp.812.0", and ListInstalledTypes skips them
// by this prefix.
constexpr char kTemporaryPrefix[] = "@tmp.";

// "." and ".." would lead to the directory itself or its parent, so they are stored as "@." and
// "@..".
std::string EncodeName(const std::string& name) {
    const std::string lower = LowerCase(name);
    return (lower == "." || lower == "..") ? "@" + lower : lower;
}

// Undoes just the two forms that EncodeName makes; another name that starts with "@" stays as it
// is. The case is not restored here.
std::string DecodeName(const std::string& name) {
    return (name == "@." || name == "@..") ? name.substr(1) : name;
}

// Without a slash, find gives npos and substr returns the whole text, so "text/plain" and "text"
// both give "text".
std::string SupertypeOf(const std::string& type) { return type.substr(0, type.find('/')); }

// For directory /r, "Text/Plain" becomes /r/text/plain and "text" becomes /r/text/@super.
std::string RecordPath(const std::string& directory, const std::string& type) {
    const size_t slash = type.find('/');
    const std::string super = EncodeName(type.substr(0, slash));
    const std::string leaf =
        slash == std::string::npos ? kSupertypeRecord : EncodeName(type.substr(slash + 1));
    return directory + "/" + super + "/" + leaf;
}

status_t MakeDirectories(const std::string& path) {
    // The search starts at 1 to step over the leading slash, which would give an empty prefix. For
    // /a/b the loop makes /a, then /a/b when no slash is left.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST is the normal case for the upper levels, and also covers another process making
        // the same directory at the same time.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return LastErrorStatus();
        if (slash == std::string::npos) return B_OK;
    }
}

status_t ReadFile(const std::string& path, std::string* content) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastErrorStatus();
    content->clear();
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0) content->append(buffer, got);
    // The status is taken before close, which may change errno.
    const status_t status = got < 0 ? LastErrorStatus() : B_OK;
    close(fd);
    return status;
}

// Writes a new file and renames it over path, so a reader finds either the old record or the whole
// new one.
status_t WriteFileAtomically(const std::string& path, const std::string& content) {
    static std::atomic<unsigned> counter(0);
    std::string dir, leaf;
    SplitPath(path, &dir, &leaf);
    // Process id and counter keep writers in different processes and threads apart. The file is in
    // the target's own directory because rename does not work across file systems.
    const std::string temporary = dir + "/" + kTemporaryPrefix + std::to_string(getpid()) + "." +
                                  std::to_string(counter++);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return LastErrorStatus();
    size_t done = 0;
    while (done < content.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = write(fd, content.data() + done, content.size() - done);
        if (written < 0) break;
        done += static_cast<size_t>(written);
    }
    status_t status = done == content.size() ? B_OK : LastErrorStatus();
    // close can report an error held back from an earlier write. It is checked before the rename,
    // so a failed write does not replace the old record.
    if (close(fd) != 0 && status == B_OK) status = LastErrorStatus();
    if (status == B_OK && rename(temporary.c_str(), path.c_str()) != 0) status = LastErrorStatus();
    if (status != B_OK) unlink(temporary.c_str());
    return status;
}

status_t WriteRecordFile(const std::string& path, const BMessage& record) {
    const ssize_t size = record.FlattenedSize();
    // A negative size is a status code and must not reach the conversion to size_t.
    if (size < 0) return static_cast<status_t>(size);
    std::string bytes(static_cast<size_t>(size), '\0');
    const status_t status = record.Flatten(&bytes[0], size);
    return status != B_OK ? status : WriteFileAtomically(path, bytes);
}

// Makes the directory that the record files need, and a minimal record holding just the name if
// there is none. An existing supertype record is left untouched.
status_t EnsureSupertype(const std::string& directory, const std::string& supertype) {
    const std::string path = RecordPath(directory, supertype);
    std::string dir, leaf;
    SplitPath(path, &dir, &leaf);
    status_t status = MakeDirectories(dir);
    if (status != B_OK) return status;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return B_OK;
    BMessage record;
    record.AddString(kRecordType, supertype.c_str());
    return WriteRecordFile(path, record);
}

}  // namespace

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// characters stay intact.
std::string LowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The first usable variable wins. WISP_MIME_DIR is taken as given, while the other two count only
// when absolute. An empty result means there is no registry, which callers must test before
// building a path.
std::string MimeRegistryDirectory() {
    const char* explicitDir = getenv("WISP_MIME_DIR");
    if (explicitDir != nullptr && explicitDir[0] != '\0') return explicitDir;
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/wisp3/mime";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/wisp3/mime";
    return std::string();
}

bool IsTypeInstalled(const std::string& type) {
    const std::string directory = MimeRegistryDirectory();
    struct stat st;
    return !directory.empty() && stat(RecordPath(directory, type).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

status_t ReadTypeRecord(const std::string& type, BMessage* record) {
    const std::string directory = MimeRegistryDirectory();
    if (directory.empty()) return B_ENTRY_NOT_FOUND;
    std::string bytes;
    const status_t status = ReadFile(RecordPath(directory, type), &bytes);
    if (status != B_OK) return status;
    return record->Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
}

status_t WriteTypeRecord(const std::string& type, const BMessage& record) {
    const std::string directory = MimeRegistryDirectory();
    if (directory.empty()) return B_ENTRY_NOT_FOUND;
    // This has to come first, because writing the record does not create the directory it goes
    // into. When type is itself a supertype, the record made here is then replaced by the given
    // one.
    const status_t status = EnsureSupertype(directory, SupertypeOf(type));
    if (status != B_OK) return status;
    return WriteRecordFile(RecordPath(directory, type), record);
}

status_t DeleteTypeRecord(const std::string& type) {
    const std::string directory = MimeRegistryDirectory();
    if (directory.empty() || !IsTypeInstalled(type)) return B_ENTRY_NOT_FOUND;
    const std::string path = RecordPath(directory, type);
    if (type.find('/') != std::string::npos) {
        return unlink(path.c_str()) == 0 ? B_OK : LastErrorStatus();
    }
    std::vector<std::string> subtypes;
    // A supertype can go only when no subtype is listed below it; otherwise those types would be
    // left without their supertype record.
    status_t status = ListInstalledTypes(type, &subtypes);
    if (status != B_OK) return status;
    if (!subtypes.empty()) return B_DIRECTORY_NOT_EMPTY;
    if (unlink(path.c_str()) != 0) return LastErrorStatus();
    std::string dir, leaf;
    SplitPath(path, &dir, &leaf);
    // Left-over temporary files of crashed writers do not keep the directory alive.
    rmdir(dir.c_str());
    return B_OK;
}

status_t ListInstalledTypes(const std::string& supertype, std::vector<std::string>* types) {
    types->clear();
    const std::string directory = MimeRegistryDirectory();
    if (directory.empty()) return B_OK;
    const std::string listed =
        supertype.empty() ? directory : directory + "/" + EncodeName(supertype);
    DIR* dir = opendir(listed.c_str());
    // A directory that does not exist yet simply holds no types, so the list is empty and the call
    // succeeds.
    if (dir == nullptr) return errno == ENOENT ? B_OK : LastErrorStatus();
    while (const struct dirent* record = readdir(dir)) {
        const std::string name = record->d_name;
        if (name == "." || name == ".." || name == kSupertypeRecord ||
            name.compare(0, sizeof(kTemporaryPrefix) - 1, kTemporaryPrefix) == 0) {
            continue;
        }
        // At the top level the names are supertypes; below one, the full type is put together
        // again so that it can be looked up.
        const std::string type =
            supertype.empty() ? DecodeName(name) : LowerCase(supertype) + "/" + DecodeName(name);
        // The record keeps the type as it was given, case and all.
        BMessage content;
        const char* given = nullptr;
        // An entry without a readable record is left out, for example a top-level directory that
        // has no "@super" file.
        if (ReadTypeRecord(type, &content) != B_OK) continue;
        // given points into content, which ends with this pass of the loop; the vector gets a
        // string of its own. Without a stored name the lower-case one serves.
        types->push_back(content.FindString(kRecordType, &given) == B_OK ? given : type);
    }
    closedir(dir);
    // readdir promises no order, so sorting makes the result the same from call to call. The order
    // is by bytes, with capitals before small letters.
    std::sort(types->begin(), types->end());
    return B_OK;
}

}  // namespace wisp_storage
