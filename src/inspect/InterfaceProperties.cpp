// Property lines shared by the interface-kit inspectors.
#include "inspect/InterfaceProperties.h"

#include <wisp/ApplicationKit.h>

#include "inspect/InspectText.h"

namespace wisp {

// Each helper turns an accessor's result into property lines. The message helper passes its
// pointer on untested, to the header line and then to the message inspector.
void AppendMessageProperty(BString& out, const BString& indentation, long indent, const char* label,
                           const BMessage* message) {
    AppendSubObjectHeader(out, indentation, label, "BMessage", message);
    Inspect_BMessage(out, message, indent + 2, "", 1, 1);
}

void AppendNameProperty(BString& out, const BString& indentation, const char* label,
                        const BHandler* handler) {
    if (handler == nullptr) {
        AppendNullProperty(out, indentation, label);
        return;
    }
    // BString turns a NULL name into an empty text, so the label stands alone and "NULL" keeps
    // meaning that there is no handler.
    AppendProperty(out, indentation, label, BString(handler->Name()));
}

void AppendTextAsReturned(BString& out, const BString& indentation, const char* label,
                          const char* text) {
    AppendProperty(out, indentation, label, BString(text));
}

}  // namespace wisp
