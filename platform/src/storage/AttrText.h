// Text values in node attributes, as the type-information classes keep them.
#ifndef WISP_PLATFORM_ATTR_TEXT_H
#define WISP_PLATFORM_ATTR_TEXT_H

#include <SupportDefs.h>

#include <string>

class BNode;

namespace wisp_storage {

// The attribute's text without the trailing zeros that some writers store; B_BAD_VALUE when
// it does not fit a buffer of maxLength bytes with its terminating zero.
status_t ReadTextAttr(const BNode* node, const char* name, size_t maxLength, std::string* text);

// Stores text (with its terminating zero when withZero) under the given type; NULL removes
// the attribute (a missing one is no error).
status_t WriteTextAttr(BNode* node, const char* name, type_code type, const char* text,
                       bool withZero);

}  // namespace wisp_storage

#endif  // WISP_PLATFORM_ATTR_TEXT_H
