// Names of the platform's codes: the type code of a message field, the command code of a
// message, and status codes.
#ifndef WISP_CODES_H
#define WISP_CODES_H

#include <String.h>

// The name text of a field type code ("B_BOOL_TYPE,"), or its escaped form ('abcd',) in this
// thread's TypeCodeUnknown, valid until the thread's next call. Only the low 32 bits count.
const char* GetTypeCode(unsigned long code);
// The name text of a message command code ("B_QUIT_REQUESTED, _QRQ"), or its four raw bytes
// in this thread's CodeUnknown, valid until the thread's next call.
const char* GetCommandCode(unsigned long code);
// Writes the escaped form of any code, 'abcd', with \xNN for unprintable bytes and the
// backslash, into buffer (at least 20 bytes).
void getcode(unsigned long code, char* buffer);

// The buffers of the two functions above for codes without a name, one per thread.
extern thread_local char TypeCodeUnknown[20];
extern thread_local char CodeUnknown[5];

// Appends one line: indentation, prefix, "(decimal or hex) ", the status's name, ", " and
// the platform's text for it, "\n". The status is read as the 32-bit status_t it is.
void GetStatusTDescription(BString& out, long status, long indent, const char* prefix);

#endif  // WISP_CODES_H
