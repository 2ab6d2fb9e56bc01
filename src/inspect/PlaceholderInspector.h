// Defines a placeholder inspector and its object trace from one row of a kit's placeholder
// list: the header line, then "not coded in this release!" or the NULL line.
#ifndef WISP_INSPECT_PLACEHOLDER_INSPECTOR_H
#define WISP_INSPECT_PLACEHOLDER_INSPECTOR_H

#include <wisp/Placeholders.h>

#include "core/TraceObjectFrame.h"
#include "inspect/InspectText.h"

namespace wisp {

// The header always (the object is never read, only its address printed), then one line
// one unit deeper.
void AppendPlaceholder(BString& out, const char* typeName, const void* object, long indent,
                       const char* prefix);

}  // namespace wisp

#define WISP_DEFINE_PLACEHOLDER(Type, Inspector)                                      \
    void Inspector(BString& out, Type* object, long indent, const char* prefix) {     \
        wisp::AppendPlaceholder(out, #Type, object, indent, prefix);                  \
    }                                                                                 \
    WISP_TRACE_OBJECT_OVERLOAD(Type, Inspector)

#endif  // WISP_INSPECT_PLACEHOLDER_INSPECTOR_H
