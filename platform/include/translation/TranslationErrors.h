// B_TRANSLATION_ERROR: the status codes of the translation kit as an enumeration type.
#ifndef _TRANSLATION_ERRORS_H
#define _TRANSLATION_ERRORS_H

#include <Errors.h>
#include <SupportDefs.h>

// B_NO_TRANSLATOR (the base) and B_ILLEGAL_DATA (base + 1) are status codes of Errors.h;
// this type names the base and the codes that follow them. A fixed 32-bit underlying type:
// every 32-bit value is a valid value of the type.
enum B_TRANSLATION_ERROR : int32 {
    B_TRANSLATION_BASE_ERROR = B_TRANSLATION_ERROR_BASE,
    B_NOT_INITIALIZED = B_TRANSLATION_ERROR_BASE + 2,
    B_TRANSLATION_LAST_ERROR
};

#endif  // _TRANSLATION_ERRORS_H
