// The main program every benchmark shares: it runs in a namespace of its own, and ends with a
// table that puts each figure beside its floor or peer, measured in the same run:
//   figure                         ns/op  beside                          ns/op  ratio  target
#ifndef WISP_BENCH_BENCH_MAIN_H
#define WISP_BENCH_BENCH_MAIN_H

#include <stddef.h>

namespace wisp_bench {

struct Comparison {
    const char* figure;      // benchmark name, e.g. "BM_Macro_TraceSimple"
    const char* beside;      // its floor or peer; NULL for a figure with an absolute target
    double maxRatio;         // target: figure / beside at most this (0: none)
    double maxNanoseconds;   // target: figure at most this many ns/op (0: none)
    double besideScale = 1;  // beside counts this many times (a size ratio, for linearity)
};

// Re-executes the program in its own namespace on first entry, then runs the benchmarks and
// prints the table. `setUp` runs in the namespace before the benchmarks (the viewer, peers).
int RunBenchmarks(int argc, char** argv, const Comparison* comparisons, size_t count,
                  void (*setUp)() = nullptr, void (*tearDown)() = nullptr);

// Said in the table instead of a figure that is not measured here, with the reason.
void NoteMissing(const char* figure, const char* reason);

}  // namespace wisp_bench

#endif  // WISP_BENCH_BENCH_MAIN_H
