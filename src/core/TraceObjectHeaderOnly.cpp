// The object traces of the types without an inspector: the heading alone.
#include <wisp/HeaderOnly.h>

#include "core/TraceObjectFrame.h"

#define WISP_DEFINE_HEADER_ONLY_TRACE(Type, name) \
    WISP_TRACE_OBJECT_HEADING_ONLY(Type*, "Inspecting a " #name ":\n")
WISP_HEADER_ONLY_TYPES(WISP_DEFINE_HEADER_ONLY_TRACE)
