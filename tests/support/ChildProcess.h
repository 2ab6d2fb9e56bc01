// Runs a piece of a test in a forked child process and gives back what it exited with.
#ifndef WISP_TESTS_CHILD_PROCESS_H
#define WISP_TESTS_CHILD_PROCESS_H

#include <functional>

namespace wisp_test {

// The exit code of a child that runs `body` and exits with its result; -1 when the child did
// not exit normally (a signal, or no child at all). The child never returns into the test, and
// gets `timeLimit` seconds before SIGALRM ends it, so a hang shows as a failure.
int RunInChild(const std::function<int()>& body, unsigned timeLimit = 20);

}  // namespace wisp_test

#endif  // WISP_TESTS_CHILD_PROCESS_H
