// The one routine behind every enumeration formatter: the line "[T enum, <hex>] <name>" from
// the formatter's table of value names.
#ifndef WISP_ENUMS_ENUM_LINE_H
#define WISP_ENUMS_ENUM_LINE_H

#include <String.h>
#include <SupportDefs.h>

#include <stddef.h>

#include "inspect/InspectText.h"

namespace wisp {

// Where a formatter writes its indentation a second time, between "] " and the name.
enum class RepeatIndentation {
    kNever,
    kBeforeEveryName,  // also before "unknown"
    kBeforeUnknown,    // before "unknown" alone
};

// What distinguishes one enumeration formatter from another. Each name holds its own "\n".
struct EnumFormat {
    const char* typeName;
    const Named<int32>* names;  // NULL for a formatter that names no value
    size_t count;
    RepeatIndentation repeat;
};

template <size_t N>
constexpr EnumFormat NamedEnum(const char* typeName, const Named<int32> (&names)[N],
                               RepeatIndentation repeat = RepeatIndentation::kNever) {
    return EnumFormat{typeName, names, N, repeat};
}

constexpr EnumFormat UnnamedEnum(const char* typeName) {
    return EnumFormat{typeName, nullptr, 0, RepeatIndentation::kNever};
}

// Appends the line of value: indentation, prefix, "[T enum, ", the value in hex, "] ", the
// repeated indentation where the format asks for it, then the value's name or "unknown\n".
void AppendEnumLine(BString& out, const EnumFormat& format, int32 value, long indent,
                    const char* prefix);

}  // namespace wisp

#endif  // WISP_ENUMS_ENUM_LINE_H
