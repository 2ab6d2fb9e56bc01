// The enumeration formatters that name no value: each writes its header and "unknown" for
// every value, also for the values its platform type defines. Generated from the list in
// the public header.
#include <wisp/Enums.h>

#include "enums/EnumLine.h"

#define DEFINE_UNNAMED_ENUM_INSPECTOR(Type, Name)                                         \
    void Inspect_Enum_##Name(BString& out, Type value, long indent, const char* prefix) { \
        static constexpr wisp::EnumFormat kFormat = wisp::UnnamedEnum(#Name);             \
        wisp::AppendEnumLine(out, kFormat, static_cast<int32>(value), indent, prefix);    \
    }

WISP_UNNAMED_ENUMERATIONS(DEFINE_UNNAMED_ENUM_INSPECTOR)
