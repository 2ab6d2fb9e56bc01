// libWisp3: include this one header to trace and inspect.
#ifndef WISP_H
#define WISP_H

#include <wisp/Trace.h>

#endif  // WISP_H
