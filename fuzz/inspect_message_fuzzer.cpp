// Inspect_BMessage of whatever BMessage::Unflatten accepts: every field type, item size and
// nesting that a flattened message can carry is dumped without a crash, at the top level and
// deep in the nesting.
#include <Message.h>
#include <String.h>
#include <Wisp.h>
#include <WispNamespace.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "inspect_message_fuzzer: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The library mapped (or made) the control area of its namespace when it loaded; this
    // harness never traces. In a namespace of the fuzz runs (scripts/fuzz, the corpus test)
    // it takes the area's name away at once, so that a run leaves nothing behind.
    if (strncmp(wisp_namespace(), "fuzz-", 5) == 0) remove_area_name(wisp::kAreaName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BMessage message;
    if (message.Unflatten(reinterpret_cast<const char*>(data), static_cast<ssize_t>(size)) !=
        B_OK) {
        return 0;
    }
    for (long indent : {0L, 9L}) {
        BString dump;
        Inspect_BMessage(dump, &message, indent, "field", 1, 1);
        Require(dump.Length() > 0 && dump[dump.Length() - 1] == '\n',
                "a dump that does not end its last line");
        Require(strlen(dump.String()) == static_cast<size_t>(dump.Length()),
                "a zero byte inside the dump");
    }
    return 0;
}
