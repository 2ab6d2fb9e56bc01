// Gives every test process a namespace of its own before any library initialiser runs, and
// removes what the namespace left behind when the process ends.
#include <WispNamespace.h>
#include <gtest/gtest.h>
#include <wisp/Protocol.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

void SetTestNamespace(int, char**, char**) {
    char name[64];
    snprintf(name, sizeof(name), "test-%d", static_cast<int>(getpid()));
    setenv("WISP_NAMESPACE", name, 1);
}

// Functions of .preinit_array run before the initialisers of the shared libraries, so the
// library maps its area in the test's namespace.
__attribute__((section(".preinit_array"), used)) void (*const kPreinit)(int, char**, char**) =
    &SetTestNamespace;

class NamespaceCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        remove_area_name(wisp::kAreaName);
        remove_runtime_directory();
    }
};

const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new NamespaceCleanup);

}  // namespace
