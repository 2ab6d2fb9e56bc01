// The inspectors of the application kit and their object traces.
#ifndef WISP_APPLICATION_KIT_H
#define WISP_APPLICATION_KIT_H

#include <Message.h>
#include <String.h>
#include <wisp/TraceObject.h>

// ---- Messages ------------------------------------------------------------------------------

// The name column of a message dump is filled with blanks to sl (14) characters, taken from
// spaces.
extern const char* const spaces;
extern const long sl;

// Appends the dump of a message: its header line at level indent, one table row per item of
// every field one level deeper, nested messages recursively (while indent is 9 or less), data
// that does not fit its type as a hex dump. The header shows name (the field holding a nested
// message, "" at the top) and the position "[index of count]" (1 and 1 at the top).
void Inspect_BMessage(BString& out, const BMessage* message, long indent, const char* name,
                      long index, long count);

// "Inspecting a BMessage:\n\n", then the dump at level 0 with the name "" as [1 of 1].
WISP_DECLARE_TRACE_OBJECT(BMessage*);

#endif  // WISP_APPLICATION_KIT_H
