// The signals the viewer handles: SIGINT and SIGTERM end it, SIGCHLD tells that the command it
// runs may have ended, SIGUSR1 asks the flight recorder for what it holds. The handlers only set
// flags; the receive loop looks at them each time the port wakes it (the waits are short, and a
// signal cuts them short).
#ifndef WISP_VIEW_SIGNALS_H
#define WISP_VIEW_SIGNALS_H

namespace wisp_view {

// Installs the handlers (without SA_RESTART, so a signal interrupts a wait) and ignores
// SIGPIPE, so that a closed output is a write error rather than the viewer's death.
void InstallSignalHandlers();

// The last stop signal (SIGINT or SIGTERM) that came since the previous call, 0 for none.
int TakeStopSignal();

// How many stop signals came in all.
int StopSignalCount();

// True once after a SIGCHLD.
bool TakeChildSignal();

// True once after a SIGUSR1 (the flight recorder writes out what it holds).
bool TakeDumpSignal();

}  // namespace wisp_view

#endif  // WISP_VIEW_SIGNALS_H
