// The syslog() peer. glibc's syslog() writes to /dev/log. Where no system logger listens there,
// the benchmark binds its own reader at /dev/log inside a private mount namespace: /dev is
// covered there by a small tmpfs that also shows the original /dev/null and /dev/shm, so no
// other process of the machine ever sees the socket.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "peers/Peers.h"

namespace wisp_bench::peers {

namespace {
constexpr const char* kLogPath = "/dev/log";

int gReader = -1;
std::thread gDrain;
std::atomic<bool> gStop{false};

bool SystemLoggerListens() {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, kLogPath, sizeof(address.sun_path) - 1);
    bool listens =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0) close(fd);
    return listens;
}

// Binds `what` from the old /dev (still reachable at `old`) onto the new tmpfs.
bool BindBack(const std::string& old, const char* what, bool directory) {
    std::string target = std::string("/dev/") + what;
    if (directory) {
        if (mkdir(target.c_str(), 0755) != 0) return false;
    } else {
        int fd = open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        close(fd);
    }
    return mount((old + "/" + what).c_str(), target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) ==
           0;
}

bool PrivateDev(std::string* reason) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *reason = std::string("no private mount namespace here: ") + strerror(errno);
        return false;
    }
    char old[] = "/tmp/wisp-bench-dev-XXXXXX";
    if (mkdtemp(old) == nullptr || mount("/dev", old, nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
        mount("tmpfs", "/dev", "tmpfs", 0, "mode=755,size=64k") != 0 ||
        !BindBack(old, "null", false) || !BindBack(old, "shm", true) ||
        !BindBack(old, "zero", false) || !BindBack(old, "urandom", false)) {
        *reason = std::string("cannot cover /dev in the private namespace: ") + strerror(errno);
        return false;
    }
    umount2(old, MNT_DETACH);
    rmdir(old);
    return true;
}

bool BindReader(std::string* reason) {
    gReader = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, kLogPath, sizeof(address.sun_path) - 1);
    int size = 8 << 20;
    setsockopt(gReader, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size));
    if (gReader < 0 || bind(gReader, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        *reason = std::string("cannot bind a reader at /dev/log: ") + strerror(errno);
        return false;
    }
    gStop = false;
    gDrain = std::thread([] {
        char buffer[4096];
        while (!gStop.load(std::memory_order_relaxed)) {
            if (recv(gReader, buffer, sizeof(buffer), 0) < 0 && errno != EINTR) break;
        }
    });
    return true;
}
}  // namespace

bool SyslogStart(std::string* reason) {
    if (!SystemLoggerListens()) {
        if (access(kLogPath, F_OK) == 0) {
            *reason = "/dev/log exists but nobody reads it";
            return false;
        }
        if (geteuid() != 0) {
            *reason = "no system logger at /dev/log, and a private one needs root";
            return false;
        }
        if (!PrivateDev(reason) || !BindReader(reason)) return false;
    }
    openlog("wisp-bench", LOG_NDELAY, LOG_USER);
    return true;
}

void SyslogLog(int value) { syslog(LOG_INFO, "value %d", value); }

void SyslogStop() {
    closelog();
    if (gReader >= 0) {
        gStop = true;
        shutdown(gReader, SHUT_RDWR);
        // A datagram that wakes the reader: shutdown alone does not end a blocked recv here.
        int wake = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, kLogPath, sizeof(address.sun_path) - 1);
        sendto(wake, "", 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        close(wake);
        if (gDrain.joinable()) gDrain.join();
        close(gReader);
        gReader = -1;
    }
}

}  // namespace wisp_bench::peers
