// The steps every trace entry point shares once its enablement test has passed: filling the
// record and sending the message.
#ifndef WISP_CORE_SEND_H
#define WISP_CORE_SEND_H

#include <Message.h>
#include <String.h>
#include <wisp/Trace.h>

#include <stdarg.h>

namespace wisp {

// Size of the buffer that a printf-formatted description is written into (1023 characters).
constexpr size_t kDescriptionBufferSize = 1024;

// Fills the record: thread and team of the caller, the wall clock read after them, the line,
// and the next sequence number, drawn last.
void FillRecord(FingerPrint* record, WispCategory category, WispEvent event, unsigned long line);
// The same with a time stamp the caller has already read (the method entry's start).
void FillRecordAt(FingerPrint* record, WispCategory category, WispEvent event,
                  unsigned long line, int64_t time);

// Formats a description into buffer (kDescriptionBufferSize bytes): "" for a NULL format.
void FormatDescription(char* buffer, const char* format, va_list args);

// Adds the record as field "P".
void AddRecord(BMessage& message, const FingerPrint& record);

// Flattens the message into a heap buffer and writes it to the viewer's port without waiting.
void SendMessage(const BMessage& message);

}  // namespace wisp

#endif  // WISP_CORE_SEND_H
