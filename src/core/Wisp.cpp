// The trace entry points: simple traces, class traces and the method scope.
#include <Message.h>
#include <OS.h>
#include <stdarg.h>
#include <stdio.h>
#include <wisp/Trace.h>

#include "core/Send.h"

void TraceSimple(WispCategory category, WispEvent event, unsigned long line, const char* file,
                 const char* method, const char* format, ...) {
    if (!WispIsEnabled(category, event)) return;
    wisp::FingerPrint record;
    wisp::FillRecord(&record, category, event, line);

    char description[wisp::kDescriptionBufferSize];
    va_list args;
    va_start(args, format);
    wisp::FormatDescription(description, format, args);
    va_end(args);

    BMessage message;
    wisp::AddRecord(message, record);
    message.AddString(wisp::kFileField, file ? file : "");
    message.AddString(wisp::kMethodField, method ? method : "");
    message.AddString(wisp::kDescriptionField, description);
    message.AddString(wisp::kDetailsField, "");
    wisp::SendMessage(message);
}

void TraceClass(WispCategory category, WispEvent event, unsigned long line, const char* file,
                const char* method) {
    if (!WispIsEnabled(category, event)) return;
    wisp::FingerPrint record;
    wisp::FillRecord(&record, category, event, line);
    BString details;
    GatherDataAndSend(&record, file, method, "", details);
}

TraceMethod::TraceMethod(WispCategory category, unsigned long line, const char* file,
                         const char* method, const char* format, ...)
    : start(real_time_clock_usecs()),
      category(category),
      line(static_cast<uint32_t>(line)),
      method(method),
      file(file) {
    if (!WispIsEnabled(category, wisp::kMethodEntryEvent)) return;
    wisp::FingerPrint record;
    wisp::FillRecordAt(&record, category, wisp::kMethodEntryEvent, line, start);

    char description[wisp::kDescriptionBufferSize];
    va_list args;
    va_start(args, format);
    wisp::FormatDescription(description, format, args);
    va_end(args);

    // The entry adds the detail text before the description.
    BMessage message;
    wisp::AddRecord(message, record);
    message.AddString(wisp::kFileField, file ? file : "");
    message.AddString(wisp::kMethodField, method ? method : "");
    message.AddString(wisp::kDetailsField, "");
    message.AddString(wisp::kDescriptionField, description);
    message.PrintToStream();
    wisp::SendMessage(message);
}

// The exit trace, once the destructor's test has found it wanted. The test is not made again:
// the control area is read once per exit, as for every other trace.
void TraceMethod::TraceExit() {
    int64_t now = real_time_clock_usecs();
    wisp::FingerPrint record;
    wisp::FillRecordAt(&record, category, wisp::kMethodExitEvent, line, now);
    char elapsed[32];
    wisp::FormatElapsed(elapsed, now - start);
    BString details;
    GatherDataAndSend(&record, file, method, elapsed, details);
}

namespace wisp {

void FormatElapsed(char* buffer, int64_t elapsed) {
    // Each part is formatted on its own, so a negative time shows its sign in every part.
    int64_t secs = elapsed / 1000000;
    long hours = static_cast<int32_t>(secs / 3600);
    long minutes = static_cast<int32_t>((secs / 60) % 60);
    long seconds = static_cast<int32_t>(secs % 60);
    long micros = static_cast<int32_t>(elapsed - secs * 1000000);
    constexpr size_t kSize = 32;
    if (hours != 0) {
        snprintf(buffer, kSize, "%li:%02li:%02li.%06li", hours, minutes, seconds, micros);
    } else if (minutes != 0) {
        snprintf(buffer, kSize, "%li:%02li.%06li", minutes, seconds, micros);
    } else if (seconds != 0) {
        snprintf(buffer, kSize, "%li.%06li", seconds, micros);
    } else {
        snprintf(buffer, kSize, ".%06li", micros);
    }
}

}  // namespace wisp
