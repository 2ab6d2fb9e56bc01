// Traces once through the installed headers and library; prints whether tracing is on.
#include <Message.h>
#include <Wisp.h>
#include <WispNamespace.h>

#include <stdio.h>

int main() {
    WISP_TRACE(1, 1, "hello from %s", "an installed consumer");
    BMessage message('test');
    message.AddString("name", "value");
    bool enabled = WispIsEnabled(1, 1);
    printf("consumer ok, %d field, enabled=%d\n", message.CountNames(B_ANY_TYPE), enabled ? 1 : 0);
    // The check runs in a namespace of its own: leave nothing of it behind, once no viewer
    // uses it any more (the run without a viewer comes last).
    if (!enabled) {
        remove_area_name(wisp::kAreaName);
        remove_runtime_directory();
    }
    return 0;
}
