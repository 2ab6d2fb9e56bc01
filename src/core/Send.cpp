// The trace record, the sequence counter, the description and the one send routine that the
// object, class and exit traces share.
#include "core/Send.h"

#include <OS.h>
#include <stdio.h>
#include <string.h>

#include "core/QuickFormat.h"

namespace {
// The team-wide trace counter; every sent trace draws the value before its increment.
vint32 Sequence = 1;
}  // namespace

namespace wisp {

namespace {
// The thread and team are what get_thread_info gives for the calling thread, read from the
// platform's per-thread caches (plain words, no lazy initialisation): get_thread_info itself
// would also fetch the thread's name with a system call, which the record does not carry.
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

FieldText Describe(char* buffer, const char* format, va_list args) {
    constexpr size_t kLongest = kDescriptionBufferSize - 1;
    if (format == nullptr) return FieldText{"", 0};
    // A format without a conversion is its own text: sent from where it is, unless it must be
    // cut (the cut copy needs a terminating zero of its own).
    if (strchr(format, '%') == nullptr) {
        size_t length = strnlen(format, kDescriptionBufferSize);
        if (length <= kLongest) return FieldText{format, length};
        memcpy(buffer, format, kLongest);
        buffer[kLongest] = '\0';
        return FieldText{buffer, kLongest};
    }
    size_t length = 0;
    if (QuickFormat(buffer, kDescriptionBufferSize, format, args, &length)) {
        return FieldText{buffer, length};
    }
    buffer[0] = '\0';
    int wanted = vsnprintf(buffer, kDescriptionBufferSize, format, args);
    // The text ends at its first zero ("%c" of 0 writes one), or where it was cut, or, after an
    // encoding error, after what was written before it.
    buffer[kLongest] = '\0';
    size_t written = wanted < 0 ? kLongest : static_cast<size_t>(wanted);
    return FieldText{buffer, strnlen(buffer, written < kLongest ? written : kLongest)};
}

}  // namespace wisp

void GatherDataAndSend(wisp::FingerPrint* record, const char* file, const char* method,
                       const char* description, BString& details) {
    wisp::SendTrace(*record, wisp::TextOf(file), wisp::TextOf(method), wisp::TextOf(description),
                    wisp::FieldText{details.String(), static_cast<size_t>(details.Length())},
                    wisp::FieldOrder::kDetailsLast);
}
