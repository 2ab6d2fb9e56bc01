// The tracers and loggers the benchmarks compare with, each built only when the distribution's
// package is installed; the Available functions say whether it is.
#ifndef WISP_BENCH_PEERS_H
#define WISP_BENCH_PEERS_H

#include <stdint.h>

#include <string>

namespace wisp_bench::peers {

// spdlog: a disabled call, and "value 42" logged synchronously to a null sink and to a file,
// and asynchronously to a file (a thread pool writes it).
bool SpdlogAvailable();
void SpdlogDisabledCall(int value);
enum class SpdlogSink { kNull, kFile, kAsyncFile };
// Makes the logger of that kind (files in a temporary directory); false with the reason.
bool SpdlogStart(SpdlogSink sink, std::string* reason);
void SpdlogLog(int value);
void SpdlogStop();

// LTTng-UST: one tracepoint with the record's integers, the file, the method and the value.
bool LttngAvailable();
void LttngTracepoint(int32_t category, uint32_t event, unsigned long line, const char* file,
                     const char* method, int value);
// Starts a session that records the tracepoint (and a session daemon when none runs); false
// with the reason when that cannot be done here.
bool LttngStartSession(std::string* reason);
void LttngStopSession();

// glibc syslog() to a reader of /dev/log: the system's, or one of the benchmark's own, bound in
// a private mount namespace so that nothing outside the benchmark sees it.
bool SyslogStart(std::string* reason);
void SyslogLog(int value);
void SyslogStop();

}  // namespace wisp_bench::peers

#endif  // WISP_BENCH_PEERS_H
