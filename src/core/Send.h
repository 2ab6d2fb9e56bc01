// The steps every trace entry point shares once its enablement test has passed: filling the
// record and formatting the description. None of them locks or allocates.
#ifndef WISP_CORE_SEND_H
#define WISP_CORE_SEND_H

#include <stdarg.h>
#include <wisp/Trace.h>

#include "core/TraceMessage.h"

namespace wisp {

// Size of the buffer that a printf-formatted description is written into (1023 characters).
constexpr size_t kDescriptionBufferSize = 1024;

// Fills the record: thread and team of the caller, the wall clock read after them, the line,
// and the next sequence number, drawn last.
__attribute__((visibility("hidden"))) void FillRecord(FingerPrint* record, WispCategory category,
                                                      WispEvent event, unsigned long line);
// The same with a time stamp the caller has already read (the method entry's start).
__attribute__((visibility("hidden"))) void FillRecordAt(FingerPrint* record, WispCategory category,
                                                        WispEvent event, unsigned long line,
                                                        int64_t time);

// The description of a format and its arguments, at most 1023 characters: "" for a NULL
// format, the format itself when it converts nothing, else formatted into buffer
// (kDescriptionBufferSize bytes).
__attribute__((visibility("hidden"))) FieldText Describe(char* buffer, const char* format,
                                                         va_list args);

}  // namespace wisp

#endif  // WISP_CORE_SEND_H
