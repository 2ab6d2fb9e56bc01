// Gives every test process a namespace of its own before any library initialiser runs, and
// removes what the namespace left behind when the process ends.
#include <WispNamespace.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wisp/Protocol.h>

#include <vector>

namespace {

// A setenv here would be lost: libc sets its environment pointer back to the original array
// when its own initialiser runs, after this. So the program starts itself again with the
// variable in its environment; exec keeps the process id, so the second start finds its name
// in place and goes on.
void SetTestNamespace(int, char** argv, char** envp) {
    static constexpr char kVariable[] = "WISP_NAMESPACE=";
    char entry[64];
    snprintf(entry, sizeof(entry), "%stest-%d", kVariable, static_cast<int>(getpid()));
    std::vector<char*> environment;
    for (char** variable = envp; *variable; variable++) {
        if (strcmp(*variable, entry) == 0) return;
        if (strncmp(*variable, kVariable, sizeof(kVariable) - 1) != 0) {
            environment.push_back(*variable);
        }
    }
    environment.push_back(entry);
    environment.push_back(nullptr);
    execve("/proc/self/exe", argv, environment.data());
    perror("no namespace of its own for this test process: execve");
    abort();
}

// Functions of .preinit_array run before the initialisers of the shared libraries, so the
// library maps its area in the test's namespace.
__attribute__((section(".preinit_array"), used)) void (*const kPreinit)(int, char**, char**) =
    &SetTestNamespace;

// At the exit of the process that owns the namespace, also when it only lists its tests (as
// test discovery does at build time) and no test environment is torn down. A forked child
// that exits leaves its parent's namespace alone.
class NamespaceCleanup {
public:
    ~NamespaceCleanup() {
        if (getpid() != fOwner) return;
        remove_area_name(wisp::kAreaName);
        remove_runtime_directory();
    }

private:
    pid_t fOwner = getpid();
};

NamespaceCleanup gCleanup;

}  // namespace
