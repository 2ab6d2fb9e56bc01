// Property lines that several interface-kit inspectors share: a message an accessor
// returns, the name of a view an accessor returns, and a text written as it is returned.
#ifndef WISP_INSPECT_INTERFACE_PROPERTIES_H
#define WISP_INSPECT_INTERFACE_PROPERTIES_H

#include <Handler.h>
#include <Message.h>
#include <String.h>

namespace wisp {

// The sub-object line indentation + label + "[BMessage object, ptr=...]\n", then the
// message's own dump two levels below the formatter's (indent + 2, as [1 of 1]); a NULL
// message gets the message inspector's NULL line there.
void AppendMessageProperty(BString& out, const BString& indentation, long indent, const char* label,
                           const BMessage* message);

// indentation + label + the handler's name + "\n"; "NULL" when there is no handler (a
// handler without a name appends no name).
void AppendNameProperty(BString& out, const BString& indentation, const char* label,
                        const BHandler* handler);

// indentation + label + text + "\n" with the text as the accessor returned it: a NULL text
// appends nothing, with no "NULL" in its place.
void AppendTextAsReturned(BString& out, const BString& indentation, const char* label,
                          const char* text);

}  // namespace wisp

#endif  // WISP_INSPECT_INTERFACE_PROPERTIES_H
