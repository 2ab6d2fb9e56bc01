// Ends a test that hangs (a deadlock, say) with a message instead of leaving it to ctest's
// timeout: aborts with `what` once `limit` microseconds have passed before it is destroyed.
#ifndef WISP_TEST_WATCHDOG_H
#define WISP_TEST_WATCHDOG_H

#include <OS.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

namespace wisp_test {

class Watchdog {
public:
    Watchdog(bigtime_t limit, const char* what)
        : fThread([this, limit, what] {
              bigtime_t end = system_time() + limit;
              while (!fDone.load()) {
                  if (system_time() > end) {
                      fprintf(stderr, "%s\n", what);
                      abort();
                  }
                  snooze(10000);
              }
          }) {}
    ~Watchdog() {
        fDone.store(true);
        fThread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::atomic<bool> fDone{false};
    std::thread fThread;
};

}  // namespace wisp_test

#endif  // WISP_TEST_WATCHDOG_H
