// An exported function that does nothing, as a floor for calls into a shared library.
#include "support/Floor.h"

extern "C" void wisp_bench_empty_call(int32_t, uint32_t, unsigned long, const char*, const char*,
                                      const char*, ...) {
    asm volatile("" ::: "memory");
}
