/* The LTTng-UST tracepoint of the benchmarks: the record's integers, the file, the method and
 * the traced value. */
#undef TRACEPOINT_PROVIDER
#define TRACEPOINT_PROVIDER wisp_bench

#undef TRACEPOINT_INCLUDE
/* When the probes are built, lttng/tracepoint-event.h includes this header again through this
   path, so it must resolve from the build's include directories. */
#define TRACEPOINT_INCLUDE "peers/LttngProvider.h"

#if !defined(WISP_BENCH_LTTNG_PROVIDER_H) || defined(TRACEPOINT_HEADER_MULTI_READ)
#define WISP_BENCH_LTTNG_PROVIDER_H

#include <lttng/tracepoint.h>

/* TP_ARGS alternates type and name, in the order in which tracepoint() passes the values.
   ctf_string copies the text itself into the record, so longer strings cost more. */
TRACEPOINT_EVENT(wisp_bench, trace,
                 TP_ARGS(int, category, unsigned int, event, unsigned long, line, const char*,
                         file, const char*, method, int, value),
                 TP_FIELDS(ctf_integer(int, category, category)
                           ctf_integer(unsigned int, event, event)
                           ctf_integer(unsigned long, line, line)
                           ctf_string(file, file)
                           ctf_string(method, method)
                           ctf_integer(int, value, value)))

#endif

#include <lttng/tracepoint-event.h>
