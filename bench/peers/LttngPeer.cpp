// The LTTng-UST peer: the tracepoint call, and a session that records it.
#include "peers/Peers.h"

#ifdef WISP_BENCH_HAVE_LTTNG
#include <ctype.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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
constexpr char kSessionPrefix[] = "wisp-bench-";
constexpr char kDirectoryPrefix[] = "/tmp/wisp-bench-lttng-";

// Whether a name made by mkdtemp from kDirectoryPrefix, safe to hand to the shell.
bool IsOurDirectory(const std::string& path) {
    if (path.compare(0, strlen(kDirectoryPrefix), kDirectoryPrefix) != 0) return false;
    for (size_t i = strlen(kDirectoryPrefix); i < path.size(); i++) {
        if (!isalnum(static_cast<unsigned char>(path[i]))) return false;
    }
    return path.size() > strlen(kDirectoryPrefix);
}

// A benchmark killed before its end leaves its session recording: every later run's tracepoint
// is then recorded by it too (the peer reads slower) and its output grows on disk. Sessions of
// this benchmark whose process is gone are destroyed, their output removed.
void DestroyStaleSessions() {
    FILE* list = popen("lttng list 2>/dev/null", "r");
    if (list == nullptr) return;
    char line[512];
    std::string stale;
    while (fgets(line, sizeof(line), list) != nullptr) {
        char name[128];
        char path[256];
        int pid = 0;
        if (sscanf(line, " %*d) %127s", name) == 1) {
            stale.clear();
            if (sscanf(name, "wisp-bench-%d", &pid) == 1 && pid > 0 && kill(pid, 0) != 0 &&
                errno == ESRCH) {
                stale = name;
                Run("lttng destroy " + stale);
            }
        } else if (!stale.empty() && sscanf(line, " Trace output: %255s", path) == 1 &&
                   IsOurDirectory(path)) {
            Run(std::string("rm -rf ") + path);
        }
    }
    pclose(list);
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
    DestroyStaleSessions();
    std::string pattern = std::string(kDirectoryPrefix) + "XXXXXX";
    char* directory = pattern.data();
    if (mkdtemp(directory) == nullptr) {
        *reason = "no temporary directory";
        return false;
    }
    gDirectory = directory;
    gSession = kSessionPrefix + std::to_string(getpid());
    if (!Run("lttng create " + gSession + " --output=" + gDirectory) ||
        // This process's events only: another benchmark's session running meanwhile records
        // its own process, not this one (each would otherwise pay for both).
        !Run("lttng track --userspace --session=" + gSession +
             " --vpid=" + std::to_string(getpid())) ||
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
