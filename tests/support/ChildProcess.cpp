// Forked children for the tests that need a second process.
#include "support/ChildProcess.h"

#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wisp_test {

int RunInChild(const std::function<int()>& body, unsigned timeLimit) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        alarm(timeLimit);
        _exit(body());  // _exit: no test framework teardown in the child
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace wisp_test
