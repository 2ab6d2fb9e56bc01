// Signal flags, written by the handlers and read by the receive loop.
#include "Signals.h"

#include <signal.h>
#include <string.h>

namespace wisp_view {

namespace {

// The handlers and the receive loop share these flags as volatile sig_atomic_t, which a handler
// may store to while ordinary code is interrupted. Except for the stop count, they keep no tally:
// two SIGCHLDs before one take read as one.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gStopCount = 0;
volatile sig_atomic_t gChildSignal = 0;
volatile sig_atomic_t gDumpSignal = 0;

void OnStop(int signal) {
    gStopSignal = signal;
    // Not cleared by a take, so a caller can compare two readings to notice a further stop signal.
    gStopCount = gStopCount + 1;
}

void OnChild(int) { gChildSignal = 1; }

void OnDump(int) { gDumpSignal = 1; }

void Install(int signal, void (*handler)(int)) {
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
    Install(SIGINT, &OnStop);
    Install(SIGTERM, &OnStop);
    Install(SIGCHLD, &OnChild);
    Install(SIGUSR1, &OnDump);
    Install(SIGPIPE, SIG_IGN);
}

int TakeStopSignal() {
    int signal = gStopSignal;
    // When the read gave 0 nothing is stored, so a signal landing right after it stays for the
    // next call.
    if (signal != 0) gStopSignal = 0;
    return signal;
}

int StopSignalCount() { return gStopCount; }

bool TakeChildSignal() {
    if (gChildSignal == 0) return false;
    // Cleared before the caller acts, so a SIGCHLD arriving during that work sets it again.
    gChildSignal = 0;
    return true;
}

}  // namespace wisp_view

namespace wisp_view {

bool TakeDumpSignal() {
    if (gDumpSignal == 0) return false;
    gDumpSignal = 0;
    return true;
}

}  // namespace wisp_view
