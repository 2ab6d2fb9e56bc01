// The one body of all placeholder inspectors.
#include "inspect/PlaceholderInspector.h"

namespace wisp {

// Serves every placeholder type with one body: the frame is built per call from typeName, and
// BeginInspection returning false ends the dump before the fixed line.
void AppendPlaceholder(BString& out, const char* typeName, const void* object, long indent,
                       const char* prefix) {
    const Frame placeholderFrame{typeName, HeaderKind::kObject, NullLine::kPlain,
                                 Discipline::kHeaderFirst};
    if (!BeginInspection(out, placeholderFrame, object, indent, prefix)) return;
    AppendIndentation(out, PropertyLevel(indent));
    out << "not coded in this release!" << g_pNewline;
}

}  // namespace wisp
