// Text values in node attributes.
#include "AttrText.h"

#include <string.h>

#include <Node.h>

namespace wisp_storage {

// Moves text between strings and node attributes whose stored form may or may not end in a zero.
// Reading checks the stored size before allocating, then cuts the value at its first zero; writing
// stores the text in one call and treats a short write as an error.
status_t ReadTextAttr(const BNode* node, const char* name, size_t maxLength, std::string* text) {
    attr_info info;
    status_t status = node->GetAttrInfo(name, &info);
    if (status != B_OK) return status;
    // A zero more than the buffer holds is allowed: it is the terminator of the stored text.
    if (info.size < 0 || static_cast<size_t>(info.size) > maxLength) return B_BAD_VALUE;
    std::string value(static_cast<size_t>(info.size), '\0');
    const ssize_t got =
        node->ReadAttr(name, info.type, 0, value.empty() ? nullptr : &value[0], value.size());
    if (got < 0) return static_cast<status_t>(got);
    value.resize(static_cast<size_t>(got));
    value.resize(strnlen(value.c_str(), value.size()));
    // With maxLength 16, 16 stored bytes ending in a zero give 15 characters and pass; 16
    // characters without a zero are refused.
    if (value.size() >= maxLength) return B_BAD_VALUE;
    *text = std::move(value);
    return B_OK;
}

status_t WriteTextAttr(BNode* node, const char* name, type_code type, const char* text,
                       bool withZero) {
    if (text == nullptr) {
        const status_t status = node->RemoveAttr(name);
        return status == B_ENTRY_NOT_FOUND ? B_OK : status;
    }
    const size_t length = strlen(text) + (withZero ? 1 : 0);
    const ssize_t written = node->WriteAttr(name, type, 0, text, length);
    if (written < 0) return static_cast<status_t>(written);
    return static_cast<size_t>(written) == length ? B_OK : B_ERROR;
}

}  // namespace wisp_storage
