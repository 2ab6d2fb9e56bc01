// The trace record, the sequence counter and the one send routine of the library.
#include "core/Send.h"

#include <OS.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {
// The team-wide trace counter; every sent trace draws the value before its increment.
vint32 Sequence = 1;

// A NULL file or method text goes into the message as "".
const char* TextOrEmpty(const char* text) { return text ? text : ""; }
}  // namespace

namespace wisp {

namespace {
// The thread and team are what get_thread_info gives for the calling thread, read from the
// platform's per-thread caches: get_thread_info itself would also fetch the thread's name with
// a system call, which the record does not carry.
void FillRecordWith(FingerPrint* record, WispCategory category, WispEvent event, unsigned long line,
                    const int64_t* givenTime) {
    thread_id thread;
    team_id team;
    wisp_get_current_ids(&thread, &team);
    memset(record, 0, sizeof(*record));
    record->category = category;
    record->event = event;
    record->thread = thread;
    record->team = team;
    record->time = givenTime ? *givenTime : real_time_clock_usecs();
    record->line = static_cast<uint32_t>(line);
    record->sequence = atomic_add(&Sequence, 1);
}
}  // namespace

void FillRecord(FingerPrint* record, WispCategory category, WispEvent event, unsigned long line) {
    FillRecordWith(record, category, event, line, nullptr);
}

void FillRecordAt(FingerPrint* record, WispCategory category, WispEvent event, unsigned long line,
                  int64_t time) {
    FillRecordWith(record, category, event, line, &time);
}

void FormatDescription(char* buffer, const char* format, va_list args) {
    buffer[0] = '\0';
    if (format == nullptr) return;
    // A format without a conversion is its own text: copied, it costs a fraction of vsnprintf.
    const char* percent = strchr(format, '%');
    if (percent == nullptr) {
        size_t length = strnlen(format, kDescriptionBufferSize - 1);
        memcpy(buffer, format, length);
        buffer[length] = '\0';
        return;
    }
    vsnprintf(buffer, kDescriptionBufferSize, format, args);
}

void AddRecord(BMessage& message, const FingerPrint& record) {
    message.AddData(kRecordField, B_RAW_TYPE, &record, sizeof(record), true, 1);
}

void SendMessage(const BMessage& message) {
    ssize_t size = message.FlattenedSize();
    char* buffer = static_cast<char*>(malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (buffer == nullptr) return;  // out of memory: the trace is lost like on a full port
    if (message.Flatten(buffer, size) != B_OK) debugger("msg.Flatten failed!\n");
    // The port is read again now: the viewer may have left since the enablement test.
    int32_t port = CAM.data.load(std::memory_order_relaxed)->port.load(std::memory_order_relaxed);
    write_port_etc(port, kTraceMessageCode, buffer, static_cast<size_t>(size), B_TIMEOUT, 1);
    free(buffer);
}

}  // namespace wisp

void GatherDataAndSend(wisp::FingerPrint* record, const char* file, const char* method,
                       const char* description, BString& details) {
    BMessage message;
    wisp::AddRecord(message, *record);
    message.AddString(wisp::kFileField, TextOrEmpty(file));
    message.AddString(wisp::kMethodField, TextOrEmpty(method));
    message.AddString(wisp::kDescriptionField, TextOrEmpty(description));
    message.AddString(wisp::kDetailsField, details);
    wisp::SendMessage(message);
}
