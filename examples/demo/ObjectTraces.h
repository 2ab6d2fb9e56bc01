// The demo's object traces, one function per kit: each builds real platform objects and traces
// them, so the viewer shows their dumps.
#ifndef WISP_DEMO_OBJECT_TRACES_H
#define WISP_DEMO_OBJECT_TRACES_H

#include <Wisp.h>

namespace demo {

// The category of every object trace of the demo.
constexpr WispCategory kObjectCategory = 5;
constexpr WispEvent kObjectEvent = 1;

void TraceStatusCodes();
void TraceMessages();
void TraceEnumerationsAndStructures();
void TraceApplicationObjects();
void TraceInterfaceObjects();
void TraceStorageObjects();

}  // namespace demo

#endif  // WISP_DEMO_OBJECT_TRACES_H
