// What this process's address space holds, from /proc/self: for tests that check that given-up
// rings are unmapped.
#ifndef WISP_TESTS_SELF_MEMORY_H
#define WISP_TESTS_SELF_MEMORY_H

namespace wisp_test {

// VmSize in kB (0 when it cannot be read).
long AddressSpaceKilobytes();
// The mappings of port rings, and the address space outside them in kB: a test that bounds the
// rings a team keeps by their count checks everything else with the second.
int MappedRings();
long AddressSpaceBesideRingsKilobytes();

}  // namespace wisp_test

#endif  // WISP_TESTS_SELF_MEMORY_H
