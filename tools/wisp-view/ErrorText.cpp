// Status texts through the platform's own text function, which knows its codes.
#include "ErrorText.h"

#include <StatusText.h>
#include <stdio.h>

namespace wisp_view {

std::string StatusText(status_t status) {
    char code[16];
    snprintf(code, sizeof(code), "0x%08x", static_cast<uint32>(status));
    const char* text = strerror_status(status);
    return text ? std::string(text) + " (" + code + ")" : std::string("error ") + code;
}

}  // namespace wisp_view
