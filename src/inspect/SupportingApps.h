// The list of the applications that support a file type, as BMimeType::GetSupportingApps
// hands it over in a message.
#ifndef WISP_INSPECT_SUPPORTING_APPS_H
#define WISP_INSPECT_SUPPORTING_APPS_H

#include <Message.h>
#include <String.h>

namespace wisp {

// The lines of the message's "applications": the first be:sub ones as "Full support: ", the
// be:super ones after them as "Supertype support: ", each line at indentation. Without both
// counts one line "bad BMessage returned."; a missing text "bad BMessage format.".
void AppendSupportingApps(BString& out, const BMessage& applications, const BString& indentation);

}  // namespace wisp

#endif  // WISP_INSPECT_SUPPORTING_APPS_H
