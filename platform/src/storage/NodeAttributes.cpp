// BNode's attributes over Linux "user." extended attributes; the layout is described in Node.h.
#include <Node.h>

#include <errno.h>
#include <string.h>
#include <sys/xattr.h>

#include <algorithm>

#include <String.h>
#include <TypeConstants.h>

#include "support/ErrnoStatus.h"

using wisp_platform::LastErrorStatus;
using wisp_platform::StatusFromErrno;
#include "PathName.h"

using namespace wisp_storage;

namespace {

constexpr char kUserPrefix[] = "user.";
constexpr char kTypePrefix[] = "user.wisp-type.";
constexpr size_t kUserPrefixLength = sizeof(kUserPrefix) - 1;
constexpr size_t kTypePrefixLength = sizeof(kTypePrefix) - 1;
// Linux limits a whole xattr name to 255 bytes; the type companion's name is the longest.
constexpr size_t kXattrNameMax = 255;
// The prefixes are 15 and 5 bytes long, so a name may have up to 240 bytes for writing and 250 for
// reading. The wider limit lets attributes set by other programs, which have no type companion, be
// read and removed.
constexpr size_t kMaxWritableName = kXattrNameMax - kTypePrefixLength;
constexpr size_t kMaxReadableName = kXattrNameMax - kUserPrefixLength;

enum class NameUse { kRead, kWrite };

status_t CheckAttrName(const char* name, NameUse use) {
    if (name == nullptr || name[0] == '\0') return B_BAD_VALUE;
    const size_t length = strlen(name);
    if (length > (use == NameUse::kWrite ? kMaxWritableName : kMaxReadableName)) {
        return B_NAME_TOO_LONG;
    }
    // Compares with the part of the type prefix behind "user.". An attribute called "wisp-type.x"
    // would otherwise share its stored name with the type companion of "x".
    if (strncmp(name, kTypePrefix + kUserPrefixLength, kTypePrefixLength - kUserPrefixLength) ==
        0) {
        return B_NOT_ALLOWED;
    }
    return B_OK;
}

std::string ValueName(const char* name) { return std::string(kUserPrefix) + name; }

std::string TypeName(const char* name) { return std::string(kTypePrefix) + name; }

void EncodeType(type_code type, uint8 bytes[4]) {
    // The lowest byte comes first whatever the byte order of the machine, so 0x11223344 is stored
    // as 44 33 22 11. DecodeType has to mirror this order, or types already on disk would change.
    for (int i = 0; i < 4; i++) bytes[i] = static_cast<uint8>(type >> (8 * i));
}

type_code DecodeType(const uint8 bytes[4]) {
    type_code type = 0;
    for (int i = 0; i < 4; i++) type |= static_cast<type_code>(bytes[i]) << (8 * i);
    return type;
}

}  // namespace

ssize_t BNode::GetXattr(const std::string& name, void* buffer, size_t size) const {
    // The descriptor calls refuse an O_PATH descriptor with EBADF, so those nodes are reached by
    // path. The setter, the remover and the lister make the same choice.
    if (!fPathOnly) return fgetxattr(fFd, name.c_str(), buffer, size);
    return getxattr(ProcFdPath(fFd).c_str(), name.c_str(), buffer, size);
}

int BNode::SetXattr(const std::string& name, const void* buffer, size_t size) {
    if (!fPathOnly) return fsetxattr(fFd, name.c_str(), buffer, size, 0);
    return setxattr(ProcFdPath(fFd).c_str(), name.c_str(), buffer, size, 0);
}

int BNode::RemoveXattr(const std::string& name) {
    if (!fPathOnly) return fremovexattr(fFd, name.c_str());
    return removexattr(ProcFdPath(fFd).c_str(), name.c_str());
}

ssize_t BNode::ListXattrs(std::string* names) const {
    const auto list = [this](char* buffer, size_t size) {
        return fPathOnly ? listxattr(ProcFdPath(fFd).c_str(), buffer, size)
                         : flistxattr(fFd, buffer, size);
    };
    for (;;) {
        // A call with size 0 only asks for the space needed. When that is zero or an error there
        // is nothing to fetch, and errno is left for the caller to examine.
        const ssize_t size = list(nullptr, 0);
        if (size <= 0) {
            names->clear();
            return size;
        }
        names->resize(static_cast<size_t>(size));
        const ssize_t got = list(&(*names)[0], names->size());
        // ERANGE: the list grew between the two calls.
        if (got < 0 && errno == ERANGE) continue;
        // The list may also have shrunk since it was measured, so the string is cut to what
        // arrived.
        if (got >= 0) names->resize(static_cast<size_t>(got));
        return got;
    }
}

status_t BNode::ReadWholeAttr(const std::string& xattrName, std::string* value) const {
    for (;;) {
        const ssize_t size = GetXattr(xattrName, nullptr, 0);
        if (size < 0) return LastErrorStatus();
        value->resize(static_cast<size_t>(size));
        const ssize_t got = GetXattr(xattrName, value->empty() ? nullptr : &(*value)[0],
                                     value->size());
        // The value grew after it was measured; the loop measures again instead of returning part
        // of it.
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return LastErrorStatus();
        value->resize(static_cast<size_t>(got));
        return B_OK;
    }
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                         size_t length) {
    if (fCStatus != B_OK) return fCStatus;
    status_t status = CheckAttrName(name, NameUse::kWrite);
    if (status != B_OK) return status;
    if (offset < 0 || (buffer == nullptr && length > 0)) return B_BAD_VALUE;

    std::string value;
    // An extended attribute can only be replaced whole, so a write at an offset reads the old
    // value, patches it and stores it again. Writing "XY" at offset 2 of "abcdef" gives "abXYef",
    // but at offset 0 it gives just "XY", as the old value is not read then.
    if (offset > 0) {
        status = ReadWholeAttr(ValueName(name), &value);
        if (status != B_OK && status != B_ENTRY_NOT_FOUND) return status;
        const size_t end = static_cast<size_t>(offset) + length;
        // Only ever grows the value, so bytes behind the written range survive. A gap is filled
        // with zeros: one byte at offset 8 of a 3-byte value leaves bytes 3 to 7 zero and a size
        // of 9.
        if (value.size() < end) value.resize(end, '\0');
    } else {
        value.resize(length);
    }
    if (length > 0) memcpy(&value[static_cast<size_t>(offset)], buffer, length);

    if (SetXattr(ValueName(name), value.data(), value.size()) != 0) return LastErrorStatus();
    uint8 typeBytes[4];
    EncodeType(type, typeBytes);
    if (SetXattr(TypeName(name), typeBytes, sizeof(typeBytes)) != 0) {
        // Taken before the removal below, which may overwrite errno.
        status = LastErrorStatus();
        // No value without its type: a later reader would take it for raw bytes.
        RemoveXattr(ValueName(name));
        return status;
    }
    return static_cast<ssize_t>(length);
}

ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer,
                        size_t length) const {
    if (fCStatus != B_OK) return fCStatus;
    const status_t status = CheckAttrName(name, NameUse::kRead);
    if (status != B_OK) return status;
    if (offset < 0 || (buffer == nullptr && length > 0)) return B_BAD_VALUE;
    // The requested type is ignored: the stored bytes are returned whatever type was recorded with
    // them.
    std::string value;
    const status_t readStatus = ReadWholeAttr(ValueName(name), &value);
    if (readStatus != B_OK) return readStatus;
    // Reading at or past the end gives 0 bytes, not an error. It also keeps the subtraction below
    // from wrapping around.
    if (static_cast<size_t>(offset) >= value.size()) return 0;
    const size_t count = std::min(length, value.size() - static_cast<size_t>(offset));
    memcpy(buffer, value.data() + offset, count);
    return static_cast<ssize_t>(count);
}

status_t BNode::RemoveAttr(const char* name) {
    if (fCStatus != B_OK) return fCStatus;
    const status_t status = CheckAttrName(name, NameUse::kRead);
    if (status != B_OK) return status;
    if (RemoveXattr(ValueName(name)) != 0) return LastErrorStatus();
    // The result is ignored, since an attribute written by another program has no type companion
    // to remove.
    RemoveXattr(TypeName(name));
    return B_OK;
}

status_t BNode::RenameAttr(const char* oldName, const char* newName) {
    if (fCStatus != B_OK) return fCStatus;
    status_t status = CheckAttrName(oldName, NameUse::kRead);
    if (status == B_OK) status = CheckAttrName(newName, NameUse::kWrite);
    if (status != B_OK) return status;
    // Without this early return, the last step would delete the attribute that had just been
    // written under the same name.
    if (strcmp(oldName, newName) == 0) return B_OK;
    attr_info info;
    std::string value;
    status = GetAttrInfo(oldName, &info);
    if (status == B_OK) status = ReadWholeAttr(ValueName(oldName), &value);
    if (status != B_OK) return status;
    // The new attribute is written in full before the old one goes, so a failed write keeps the
    // old one. An attribute that already has the new name is replaced.
    const ssize_t written = WriteAttr(newName, info.type, 0, value.data(), value.size());
    if (written < 0) return static_cast<status_t>(written);
    return RemoveAttr(oldName);
}

status_t BNode::GetAttrInfo(const char* name, attr_info* info) const {
    if (info == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    const status_t status = CheckAttrName(name, NameUse::kRead);
    if (status != B_OK) return status;
    const ssize_t size = GetXattr(ValueName(name), nullptr, 0);
    if (size < 0) return LastErrorStatus();
    uint8 typeBytes[4];
    const ssize_t typeSize = GetXattr(TypeName(name), typeBytes, sizeof(typeBytes));
    // Only a companion of exactly four bytes is decoded. A missing one or one of another size
    // makes the attribute raw, without failing the call.
    info->type = typeSize == sizeof(typeBytes) ? DecodeType(typeBytes)
                                               : static_cast<type_code>(B_RAW_TYPE);
    info->size = size;
    return B_OK;
}

status_t BNode::RewindAttrs() {
    if (fCStatus != B_OK) return fCStatus;
    // Dropping the names, not just the cursor, makes the next GetNextAttrName read the list afresh
    // and see attributes added since.
    fAttrsListed = false;
    fAttrCursor = 0;
    fAttrNames.clear();
    return B_OK;
}

status_t BNode::GetNextAttrName(char* buffer) {
    if (buffer == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    // The names are listed once and then handed out one per call, so changes made during the walk
    // do not show until RewindAttrs. The buffer must hold B_ATTR_NAME_LENGTH bytes.
    if (!fAttrsListed) {
        std::string names;
        // A file system without extended attributes simply has none.
        if (ListXattrs(&names) < 0 && errno != ENOTSUP) return LastErrorStatus();
        // The list is a run of names, each ended by a NUL. From "user.a", "user.wisp-type.a" and
        // "security.b" only "a" is kept: the second is a type companion, the third lies outside
        // the user names.
        for (size_t start = 0; start < names.size();) {
            const size_t end = names.find('\0', start);
            const std::string name =
                names.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? names.size() : end + 1;
            if (name.compare(0, kUserPrefixLength, kUserPrefix) != 0) continue;
            if (name.compare(0, kTypePrefixLength, kTypePrefix) == 0) continue;
            fAttrNames.push_back(name.substr(kUserPrefixLength));
        }
        fAttrsListed = true;
    }
    if (fAttrCursor >= fAttrNames.size()) return B_ENTRY_NOT_FOUND;
    const std::string& name = fAttrNames[fAttrCursor++];
    const size_t length = std::min(name.size(), static_cast<size_t>(B_ATTR_NAME_LENGTH - 1));
    memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return B_OK;
}

status_t BNode::WriteAttrString(const char* name, const BString* data) {
    if (data == nullptr) return B_BAD_VALUE;
    // The terminator is counted and stored with the text, so an empty string becomes an attribute
    // of one byte.
    const size_t length = static_cast<size_t>(data->Length()) + 1;
    const ssize_t written = WriteAttr(name, B_STRING_TYPE, 0, data->String(), length);
    if (written < 0) return static_cast<status_t>(written);
    return static_cast<size_t>(written) == length ? B_OK : B_ERROR;
}

status_t BNode::ReadAttrString(const char* name, BString* result) const {
    if (result == nullptr) return B_BAD_VALUE;
    if (fCStatus != B_OK) return fCStatus;
    const status_t status = CheckAttrName(name, NameUse::kRead);
    if (status != B_OK) return status;
    std::string value;
    const status_t readStatus = ReadWholeAttr(ValueName(name), &value);
    if (readStatus != B_OK) return readStatus;
    // Going through c_str stops at the first NUL, which drops the stored terminator, and also
    // copes with a value stored without one.
    result->SetTo(value.c_str());
    return B_OK;
}
