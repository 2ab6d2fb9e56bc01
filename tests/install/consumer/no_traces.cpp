// Built with the installed headers alone and linked with no library of the package: with
// WISP_NO_TRACES the macros evaluate nothing and refer to nothing of libWisp3.
#define WISP_NO_TRACES
#include <Wisp.h>
#include <stdio.h>

int main() {
    int evaluated = 0;
    WISP_TRACE_METHOD(1, "%d", ++evaluated);
    WISP_TRACE(1, 1, "%d", ++evaluated);
    WISP_TRACE_CLASS(++evaluated, 1);
    WISP_TRACE_OBJECT(1, 1, static_cast<BMessage*>(nullptr), (++evaluated, "text"));
    printf("no traces, %d evaluated\n", evaluated);
    return 0;
}
