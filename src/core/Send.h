// The steps every trace entry point shares once its enablement test has passed: filling the
// record and formatting the description. None of them locks or allocates.
#ifndef WISP_CORE_SEND_H
#define WISP_CORE_SEND_H

#include <stdarg.h>
#include <wisp/Trace.h>

#include "core/QuickFormat.h"
#include "core/TraceMessage.h"

namespace wisp {

// The longest description: what fits a 1024-byte buffer with its terminating zero.
constexpr size_t kLongestDescription = 1023;

// Returns the ring's stamp for the message of the record (see SendTrace), read with its time.
__attribute__((visibility("hidden"))) uint64 FillRecord(FingerPrint* record, WispCategory category,
                                                        WispEvent event, unsigned long line);
// The same with a time stamp the caller has already read (the method entry's start).
__attribute__((visibility("hidden"))) void FillRecordAt(FingerPrint* record, WispCategory category,
                                                        WispEvent event, unsigned long line,
                                                        int64_t time);

// The description of a format and its arguments, at most 1023 characters: "" for a NULL
// format, else its pieces (the format's spans, the arguments' texts, and what space holds).
__attribute__((visibility("hidden"))) void Describe(const char* format, va_list args,
                                                    FormatSpace* space, TextPieces* out);

// The pieces as one zero-terminated text in buffer (kLongestDescription + 1 bytes).
__attribute__((visibility("hidden"))) FieldText Joined(const TextPieces& text, char* buffer);

}  // namespace wisp

#endif  // WISP_CORE_SEND_H
