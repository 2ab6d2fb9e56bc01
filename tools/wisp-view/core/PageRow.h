// A trace as the page's feed keeps it, and the JSON row the page reads.
//
// Kept: the record as it came (32 bytes), then the file, method, description and details, each
// as its length (32 bits) and bytes: about half of the row's JSON, and copied from the decoded
// trace without formatting anything. The JSON is written only when a stream reads the row:
//   [sequence, time, team, thread, category, event, "file", line, "method", "description",
//    "details"]
#ifndef WISP_VIEW_CORE_PAGE_ROW_H
#define WISP_VIEW_CORE_PAGE_ROW_H

#include <stddef.h>

#include <string>

#include "core/TraceDecoder.h"

namespace wisp_view {

// The bytes of the trace's kept form.
size_t PageRowSize(const Trace& trace);
// Writes the trace's kept form, PageRowSize(trace) bytes, at out.
void WritePageRow(char* out, const Trace& trace);

// The most bytes the JSON of a kept row of `size` bytes can take.
size_t MaxPageRowJsonSize(size_t size);
// Writes the JSON of a kept row (as WritePageRow made it) at out; returns the end.
char* WritePageRowJson(const char* row, size_t size, char* out);

}  // namespace wisp_view

#endif  // WISP_VIEW_CORE_PAGE_ROW_H
