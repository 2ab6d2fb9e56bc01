// libWisp3: include this one header to trace and inspect.
#ifndef WISP_H
#define WISP_H

#include <wisp/Trace.h>
#include <wisp/TraceObject.h>
#include <wisp/InspectUtility.h>
#include <wisp/Codes.h>
#include <wisp/HeaderOnly.h>
#include <wisp/Placeholders.h>
#include <wisp/ApplicationKit.h>
#include <wisp/Enums.h>
#include <wisp/InterfaceKit.h>
#include <wisp/StorageKit.h>

#endif  // WISP_H
