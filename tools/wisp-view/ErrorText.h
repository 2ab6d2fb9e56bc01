// Readable texts for the platform's status codes in the viewer's messages.
#ifndef WISP_VIEW_ERROR_TEXT_H
#define WISP_VIEW_ERROR_TEXT_H

#include <SupportDefs.h>

#include <string>

namespace wisp_view {

// "Permission denied (0x8000000f)": the platform's text and the code.
std::string StatusText(status_t status);

}  // namespace wisp_view

#endif  // WISP_VIEW_ERROR_TEXT_H
