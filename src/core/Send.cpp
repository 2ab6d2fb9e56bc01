// The trace record, the sequence counter, the description and the one send routine that the
// object, class and exit traces share.
#include "core/Send.h"

#include <OS.h>
#include <WispPorts.h>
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
uint64 FillRecordWith(FingerPrint* record, WispCategory category, WispEvent event,
                      unsigned long line, const int64_t* givenTime) {
    thread_id thread;
    team_id team;
    wisp_get_current_ids(&thread, &team);
    memset(record, 0, sizeof(*record));
    record->category = category;
    record->event = event;
    record->thread = thread;
    record->team = team;
    // The time and the ring's stamp come from one read of the clock.
    uint64 stamp = 0;
    record->time = givenTime ? *givenTime : wisp_real_time_clock_stamped(&stamp);
    record->line = static_cast<uint32_t>(line);
    // What atomic_add does, without the call into the platform layer: the one locked
    // instruction that every tracing thread must pass; the number needs no ordering beyond it.
    record->sequence = __atomic_fetch_add(&Sequence, 1, __ATOMIC_RELAXED);
    return stamp;
}
}  // namespace

uint64 FillRecord(FingerPrint* record, WispCategory category, WispEvent event, unsigned long line) {
    return FillRecordWith(record, category, event, line, nullptr);
}

void FillRecordAt(FingerPrint* record, WispCategory category, WispEvent event, unsigned long line,
                  int64_t time) {
    FillRecordWith(record, category, event, line, &time);
}

void Describe(const char* format, va_list args, FormatSpace* space, TextPieces* out) {
    static_assert(kLongestDescription < sizeof(space->text));
    if (format == nullptr) {
        *out = {{}, 0, 0};
        return;
    }
    if (QuickFormat(format, args, kLongestDescription, space, out)) return;
    char* buffer = space->text;
    buffer[0] = '\0';
    int wanted = vsnprintf(buffer, kLongestDescription + 1, format, args);
    // The text ends at its first zero ("%c" of 0 writes one), or where it was cut, or, after an
    // encoding error, after what was written before it.
    buffer[kLongestDescription] = '\0';
    size_t written = wanted < 0 ? kLongestDescription : static_cast<size_t>(wanted);
    size_t length = strnlen(buffer, written < kLongestDescription ? written : kLongestDescription);
    out->pieces[0] = {buffer, length};
    out->count = 1;
    out->length = length;
}

FieldText Joined(const TextPieces& text, char* buffer) {
    char* at = buffer;
    for (int i = 0; i < text.count; i++) {
        memcpy(at, text.pieces[i].data, text.pieces[i].size);
        at += text.pieces[i].size;
    }
    *at = '\0';
    return FieldText{buffer, text.length};
}

}  // namespace wisp

void GatherDataAndSend(wisp::FingerPrint* record, const char* file, const char* method,
                       const char* description, BString& details) {
    wisp::SendTrace(*record, wisp::TextOf(file), wisp::TextOf(method), wisp::TextOf(description),
                    wisp::FieldText{details.String(), static_cast<size_t>(details.Length())},
                    wisp::FieldOrder::kDetailsLast);
}
