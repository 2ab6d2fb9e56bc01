// The lock line and the held-message lines of the application-kit inspectors.
#include "inspect/AppKitLines.h"

#include <wisp/ApplicationKit.h>

#include "inspect/InspectText.h"

namespace wisp {

void AppendLockRequired(BString& out, const BString& indentation, const char* typeName) {
    out << indentation << "The " << typeName << " must be locked before Wisp can continue!\n";
}

void AppendMessage(BString& out, const BString& indentation, const char* label,
                   const BMessage* message, long messageLevel) {
    AppendSubObjectHeader(out, indentation, label, "BMessage", message);
    Inspect_BMessage(out, message, messageLevel, "", 1, 1);
}

}  // namespace wisp
