// The LTTng-UST peer: the tracepoint call, and a session that records it.
#include "peers/Peers.h"

#ifdef WISP_BENCH_HAVE_LTTNG
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "peers/LttngProvider.h"

namespace wisp_bench::peers {

namespace {
std::string gSession;
std::string gDirectory;
pid_t gStartedDaemon = -1;

bool Run(const std::string& command) { return system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The pid of a session daemon this benchmark started, from its pid file.
pid_t DaemonPid() {
    FILE* file = fopen("/var/run/lttng/lttng-sessiond.pid", "r");
    if (file == nullptr) return -1;
    int pid = -1;
    if (fscanf(file, "%d", &pid) != 1) pid = -1;
    fclose(file);
    return pid;
}
}  // namespace

bool LttngAvailable() { return true; }

void LttngTracepoint(int32_t category, uint32_t event, unsigned long line, const char* file,
                     const char* method, int value) {
    tracepoint(wisp_bench, trace, category, event, line, file, method, value);
}

bool LttngStartSession(std::string* reason) {
    if (!Run("command -v lttng")) {
        *reason = "the lttng command is not installed (lttng-tools)";
        return false;
    }
    if (!Run("lttng list")) {
        if (!Run("lttng-sessiond --daemonize")) {
            *reason = "no LTTng session daemon runs, and lttng-sessiond cannot start here";
            return false;
        }
        gStartedDaemon = DaemonPid();
    }
    char directory[] = "/tmp/wisp-bench-lttng-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        *reason = "no temporary directory";
        return false;
    }
    gDirectory = directory;
    gSession = "wisp-bench-" + std::to_string(getpid());
    if (!Run("lttng create " + gSession + " --output=" + gDirectory) ||
        !Run("lttng enable-event --userspace --session=" + gSession + " wisp_bench:trace") ||
        !Run("lttng start " + gSession)) {
        *reason = "the LTTng session could not be set up (lttng create/enable-event/start)";
        LttngStopSession();
        return false;
    }
    // This process registers with the daemon on its own; wait until the event is on.
    for (int i = 0; i < 1000 && !tracepoint_enabled(wisp_bench, trace); i++) usleep(10000);
    if (!tracepoint_enabled(wisp_bench, trace)) {
        *reason = "the session runs, but this process's tracepoint was never enabled";
        LttngStopSession();
        return false;
    }
    return true;
}

void LttngStopSession() {
    if (!gSession.empty()) Run("lttng destroy " + gSession);
    gSession.clear();
    if (!gDirectory.empty()) Run("rm -rf " + gDirectory);
    gDirectory.clear();
    if (gStartedDaemon > 0) kill(gStartedDaemon, SIGTERM);
    gStartedDaemon = -1;
}

}  // namespace wisp_bench::peers

#else

namespace wisp_bench::peers {
bool LttngAvailable() { return false; }
void LttngTracepoint(int32_t, uint32_t, unsigned long, const char*, const char*, int) {}
bool LttngStartSession(std::string* reason) {
    *reason = "LTTng-UST is not installed (liblttng-ust-dev)";
    return false;
}
void LttngStopSession() {}
}  // namespace wisp_bench::peers

#endif
