// Reads /proc/self/status and /proc/self/maps.
#include "support/SelfMemory.h"

#include <stdio.h>
#include <string.h>

namespace wisp_test {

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

int MappedRings() {
    FILE* maps = fopen("/proc/self/maps", "r");
    char line[512];
    int count = 0;
    while (maps != nullptr && fgets(line, sizeof(line), maps) != nullptr) {
        if (strstr(line, "#port-") != nullptr) count++;
    }
    if (maps != nullptr) fclose(maps);
    return count;
}

}  // namespace wisp_test
