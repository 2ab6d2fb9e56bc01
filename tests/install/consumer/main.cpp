// Traces once through the installed headers and library; prints whether tracing is on.
#include <Message.h>
#include <Wisp.h>
#include <WispNamespace.h>

#include <stdio.h>

int main() {
    WISP_TRACE(1, 1, "hello from %s", "an installed consumer");
    BMessage message('test');
    message.AddString("name", "value");
    printf("consumer ok, %d field, enabled=%d\n", message.CountNames(B_ANY_TYPE),
           WispIsEnabled(1, 1) ? 1 : 0);
    // The check runs in a namespace of its own; leave nothing of it behind.
    remove_area_name(wisp::kAreaName);
    remove_runtime_directory();
    return 0;
}
