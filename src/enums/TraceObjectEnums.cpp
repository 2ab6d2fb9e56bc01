// The object traces of the enumerations (by value) and of entry_ref and rgb_color.
#include <wisp/Enums.h>

#include "core/TraceObjectFrame.h"

// The heading names the formatter's type name: "Inspecting a cpu_type:" for cpu_types.
#define DEFINE_ENUM_TRACE_OBJECT(Type, Name) \
    WISP_DEFINE_TRACE_OBJECT(Type, "Inspecting a " #Name ":\n", Inspect_Enum_##Name, 0, "\n")

WISP_ENUMERATIONS(DEFINE_ENUM_TRACE_OBJECT)

#define COUNT_ENUMERATION(Type, Name) +1
static_assert(0 WISP_ENUMERATIONS(COUNT_ENUMERATION) == 76,
              "one formatter and one object trace per platform enumeration");
#undef COUNT_ENUMERATION

WISP_TRACE_OBJECT_OVERLOAD(entry_ref, Inspect_Struct_entry_ref)
WISP_TRACE_OBJECT_OVERLOAD(rgb_color, Inspect_Struct_rgb_color)
