// Line shapes that several application-kit inspectors share beyond the common ones: the line
// of an object read without its lock, and a message that an object holds.
#ifndef WISP_INSPECT_APP_KIT_LINES_H
#define WISP_INSPECT_APP_KIT_LINES_H

#include <Message.h>
#include <String.h>

namespace wisp {

// indentation, "The <typeName> must be locked before Wisp can continue!\n": all that the dump
// of a looper, an application or a clipboard holds when the calling thread lacks its lock.
void AppendLockRequired(BString& out, const BString& indentation, const char* typeName);

// A message of the object: its own line, indentation, label and "[BMessage object, ptr=...]",
// then the message's dump at messageLevel, as the only item ("", 1 of 1).
void AppendMessage(BString& out, const BString& indentation, const char* label,
                   const BMessage* message, long messageLevel);

}  // namespace wisp

#endif  // WISP_INSPECT_APP_KIT_LINES_H
