// The namespace from WISP_NAMESPACE and the names derived from it and the user id.
#include "kernel/Namespace.h"

#include <WispNamespace.h>

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace wisp_kernel {

namespace {
bool IsPlainNameByte(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-';
}

// The variable is read at every call: tests set it before the library loads, and none of the
// callers is on the trace path, where a getenv would matter.
const char* RawNamespace() {
    const char* name = getenv("WISP_NAMESPACE");
    return name ? name : "";
}
}  // namespace

std::string EscapeNameComponent(const char* text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte; byte++) {
        if (IsPlainNameByte(*byte)) {
            escaped += static_cast<char>(*byte);
        } else {
            escaped += '%';
            escaped += kHexDigits[*byte >> 4];
            escaped += kHexDigits[*byte & 0xf];
        }
    }
    return escaped;
}

std::string UserStem() {
    std::string stem = "wisp-" + std::to_string(geteuid());
    const char* name = RawNamespace();
    if (name[0] != '\0') stem += "-" + EscapeNameComponent(name);
    return stem;
}

status_t SharedMemoryName(const char* areaName, std::string* objectName) {
    if (areaName == nullptr) return B_BAD_VALUE;
    std::string name = UserStem() + ":" + EscapeNameComponent(areaName);
    if (name.size() > NAME_MAX) return B_NAME_TOO_LONG;
    *objectName = "/" + name;
    return B_OK;
}

}  // namespace wisp_kernel

const char* wisp_namespace(void) {
    // A copy, so that the text stays valid when the environment changes under the caller.
    thread_local std::string current;
    current = wisp_kernel::RawNamespace();
    return current.c_str();
}

status_t wisp_area_object_name(const char* areaName, char* buffer, size_t bufferSize) {
    if (buffer == nullptr) return B_BAD_VALUE;
    std::string name;
    status_t status = wisp_kernel::SharedMemoryName(areaName, &name);
    if (status != B_OK) return status;
    if (name.size() >= bufferSize) return B_NAME_TOO_LONG;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return B_OK;
}
