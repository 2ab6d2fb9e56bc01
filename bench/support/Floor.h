// Floors for the benchmarks, in a shared library of their own so that calling them costs what
// a call into libWisp3 costs.
#ifndef WISP_BENCH_FLOOR_H
#define WISP_BENCH_FLOOR_H

#include <stdint.h>

extern "C" {
// Does nothing; the floor of a disabled call through an exported function.
void wisp_bench_empty_call(int32_t category, uint32_t event, unsigned long line, const char* file,
                           const char* method, const char* format, ...);
}

#endif  // WISP_BENCH_FLOOR_H
