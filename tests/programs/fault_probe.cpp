// A traced application for the fault tests; it runs in the namespace of the test that starts
// it (WISP_NAMESPACE is inherited).
//   fault_probe on-signal CATEGORY          a trace "tick N" on every SIGUSR1, until SIGTERM
//                                           (the test starts it with both signals blocked)
//   fault_probe destructors CATEGORY        traces from a thread_local destructor at the end of
//                                           a thread and from a static destructor at exit, each
//                                           a simple and an object trace, after an object trace
//                                           of the same thread
#include <Wisp.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <thread>

namespace {

WispCategory gCategory = 0;

int TraceOnSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    // Blocked already when the program started, so that no signal can come too early; blocked
    // here again for a start by hand.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    for (int ticks = 1;; ticks++) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0 || signal == SIGTERM) {
            printf("ticks=%d\n", ticks - 1);
            return 0;
        }
        TraceSimple(gCategory, 1, __LINE__, __FILE__, "TraceOnSignal", "tick %d", ticks);
    }
}

void TraceObjectOfStatus(const char* when) {
    TraceObject(gCategory, 1, __LINE__, __FILE__, "TraceObjectOfStatus", static_cast<long>(B_OK),
                when);
}

// Traces when it is destroyed, whenever that is: by then the thread's own object trace text
// may be gone already.
struct TracingDestructor {
    const char* when;
    ~TracingDestructor() {
        TraceSimple(gCategory, 1, __LINE__, __FILE__, "~TracingDestructor", "%s", when);
        TraceObjectOfStatus(when);
    }
};

int TraceFromDestructors() {
    std::thread([] {
        thread_local TracingDestructor atThreadExit{"from a thread_local destructor"};
        (void)atThreadExit;
        TraceObjectOfStatus("in the thread");
    }).join();
    TraceObjectOfStatus("in main");
    // The executable's statics are destroyed before the libraries it uses are finalised, so
    // this trace still finds the library working.
    static TracingDestructor atExit{"from a static destructor"};
    (void)atExit;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) gCategory = atoi(argv[2]);
    if (argc == 3 && strcmp(argv[1], "on-signal") == 0) return TraceOnSignal();
    if (argc == 3 && strcmp(argv[1], "destructors") == 0) return TraceFromDestructors();
    fprintf(stderr, "usage: fault_probe on-signal|destructors CATEGORY\n");
    return 2;
}
