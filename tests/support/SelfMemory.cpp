// Reads /proc/self/status and /proc/self/maps.
#include "support/SelfMemory.h"

#include <stdio.h>
#include <string.h>

namespace wisp_test {

// Scans two text files under /proc/self line by line. The figure outside the rings is the total
// address space less the mappings whose line contains "#port-". The two files are read one after
// the other, so a mapping made in between shifts the difference. A file that cannot be opened
// counts as 0.
long AddressSpaceKilobytes() {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kilobytes = 0;
    while (status != nullptr && fgets(line, sizeof(line), status) != nullptr) {
        if (sscanf(line, "VmSize: %ld kB", &kilobytes) == 1) break;
    }
    if (status != nullptr) fclose(status);
    return kilobytes;
}

namespace {
struct RingMappings {
    int count = 0;
    long kilobytes = 0;
};

RingMappings ReadRingMappings() {
    FILE* maps = fopen("/proc/self/maps", "r");
    char line[512];
    RingMappings rings;
    while (maps != nullptr && fgets(line, sizeof(line), maps) != nullptr) {
        unsigned long start = 0, end = 0;
        if (strstr(line, "#port-") == nullptr || sscanf(line, "%lx-%lx", &start, &end) != 2) {
            continue;
        }
        rings.count++;
        // The addresses are bytes with an exclusive end: 10000-14000 spans 0x4000 bytes, which is
        // 16 kB.
        rings.kilobytes += static_cast<long>((end - start) / 1024);
    }
    if (maps != nullptr) fclose(maps);
    return rings;
}
}  // namespace

int MappedRings() { return ReadRingMappings().count; }

long AddressSpaceBesideRingsKilobytes() {
    return AddressSpaceKilobytes() - ReadRingMappings().kilobytes;
}

}  // namespace wisp_test
