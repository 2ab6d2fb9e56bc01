// The spdlog peer.
#include "peers/Peers.h"

#ifdef WISP_BENCH_HAVE_SPDLOG
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>
#include <unistd.h>

namespace wisp_bench::peers {

namespace {
std::shared_ptr<spdlog::logger> gLogger;
std::shared_ptr<spdlog::logger> gDisabled;
std::string gDirectory;
}  // namespace

bool SpdlogAvailable() { return true; }

void SpdlogDisabledCall(int value) {
    // The first call pays for creating the logger, later ones only for this test. The pointer also
    // keeps the logger alive after SpdlogStop has shut the registry down.
    if (!gDisabled) {
        gDisabled = spdlog::null_logger_mt("wisp-bench-disabled");
        // debug lies below info, so the call ends at the level check and formats nothing.
        gDisabled->set_level(spdlog::level::info);
    }
    gDisabled->debug("value {}", value);
}

bool SpdlogStart(SpdlogSink sink, std::string* reason) {
    // An earlier logger must go first: spdlog throws when a name is registered twice, and
    // gDirectory would lose the old directory.
    SpdlogStop();
    char directory[] = "/tmp/wisp-bench-spdlog-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        *reason = "no temporary directory";
        return false;
    }
    gDirectory = directory;
    std::string file = gDirectory + "/log.txt";
    try {
        switch (sink) {
            case SpdlogSink::kNull:
                gLogger = spdlog::null_logger_mt("wisp-bench");
                break;
            case SpdlogSink::kFile:
                gLogger = spdlog::basic_logger_mt("wisp-bench", file, true);
                break;
            case SpdlogSink::kAsyncFile:
                // A queue large enough that the benchmark measures the hand-over, not waits.
                spdlog::init_thread_pool(1 << 20, 1);
                // The factory takes the global pool, so the pool is set up before it. With the
                // nonblock policy a full queue overwrites its oldest message instead of making the
                // caller wait.
                gLogger = spdlog::basic_logger_mt<spdlog::async_factory_nonblock>("wisp-bench",
                                                                                  file, true);
                break;
        }
    } catch (const spdlog::spdlog_ex& error) {
        *reason = error.what();
        // gDirectory stays set, so the next stop or start removes the directory.
        return false;
    }
    gLogger->set_level(spdlog::level::info);
    return true;
}

// Needs a successful SpdlogStart before it, since the pointer is not tested here.
void SpdlogLog(int value) { gLogger->info("value {}", value); }

void SpdlogStop() {
    if (gLogger) {
        gLogger->flush();
        // Dropping the name lets a later start register it again; shutdown then ends the thread
        // pool, if there is one.
        spdlog::drop("wisp-bench");
        gLogger.reset();
        spdlog::shutdown();
    }
    if (!gDirectory.empty()) {
        // rmdir takes only an empty directory, so the file goes first. The null sink leaves no
        // file, and unlink then simply fails.
        unlink((gDirectory + "/log.txt").c_str());
        rmdir(gDirectory.c_str());
        gDirectory.clear();
    }
}

}  // namespace wisp_bench::peers

#else

namespace wisp_bench::peers {
bool SpdlogAvailable() { return false; }
void SpdlogDisabledCall(int) {}
bool SpdlogStart(SpdlogSink, std::string* reason) {
    *reason = "spdlog is not installed (libspdlog-dev)";
    return false;
}
void SpdlogLog(int) {}
void SpdlogStop() {}
}  // namespace wisp_bench::peers

#endif
