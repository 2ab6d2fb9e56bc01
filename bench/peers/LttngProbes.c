/* The probes of the benchmarks' tracepoint provider, built in C as LTTng-UST expects. */
#define TRACEPOINT_CREATE_PROBES
#define TRACEPOINT_DEFINE
#include "peers/LttngProvider.h"
