// The platform's error texts. libc's strerror knows none of the platform's codes, so this is
// the platform's own text function for a status_t.
#ifndef _STATUS_TEXT_H
#define _STATUS_TEXT_H

#include <SupportDefs.h>

// The text for a status code: for the POSIX range the Linux text of the matching errno, for the
// platform's own codes a short text; NULL for a code the platform does not know.
const char* strerror_status(status_t status);

#endif  // _STATUS_TEXT_H
