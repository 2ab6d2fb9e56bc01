// The shared line of the enumeration formatters.
#include "enums/EnumLine.h"

namespace wisp {

namespace {

const char* const kUnknown = "unknown\n";

// Returns the first match in table order, or null when none fits. With a count of 0 the loop never
// runs, so the null names of an unnamed format are not read.
const char* FindValueName(const EnumFormat& format, int32 value) {
    for (size_t i = 0; i < format.count; i++) {
        if (format.names[i].value == value) return format.names[i].name;
    }
    return nullptr;
}

}  // namespace

void AppendEnumLine(BString& out, const EnumFormat& format, int32 value, long indent,
                    const char* prefix) {
    AppendEnumHeader(out, indent, prefix, format.typeName, value);
    const char* name = FindValueName(format, value);
    // This needs the lookup's result, hence the search comes before the text.
    if (format.repeat == RepeatIndentation::kBeforeEveryName ||
        (format.repeat == RepeatIndentation::kBeforeUnknown && name == nullptr)) {
        AppendIndentation(out, indent);
    }
    out << (name != nullptr ? name : kUnknown);
}

}  // namespace wisp
