// TraceObject: a trace whose detail text is the dump of an object, a structure, an
// enumeration value or a status code. One overload per inspected type; each kit's header
// declares its own with WISP_DECLARE_TRACE_OBJECT.
#ifndef WISP_TRACE_OBJECT_H
#define WISP_TRACE_OBJECT_H

#include <wisp/Trace.h>

// Declares the overload for one parameter type: a pointer for classes and structures, the
// value for enumerations.
#define WISP_DECLARE_TRACE_OBJECT(ParameterType)                                         \
    void TraceObject(WispCategory category, WispEvent event, unsigned long line,          \
                     const char* file, const char* method, ParameterType object,          \
                     const char* description)

// A status code: the detail text is its status line, "status_t= (...) NAME, text".
WISP_DECLARE_TRACE_OBJECT(long);

#endif  // WISP_TRACE_OBJECT_H
