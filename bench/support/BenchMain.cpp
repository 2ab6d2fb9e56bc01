// The shared main program and the table of ratios.
#include "support/BenchMain.h"

#include <WispNamespace.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <wisp/Protocol.h>

#include <map>
#include <string>
#include <vector>

namespace wisp_bench {

namespace {

struct Figure {
    double nanoseconds = 0;
    bool fromMedian = false;
    std::string skipped;  // why, when the benchmark skipped itself
};

// A static inside the function is constructed on first use, so NoteMissing works even when called
// during static initialization.
std::vector<std::pair<std::string, std::string>>& Missing() {
    static std::vector<std::pair<std::string, std::string>> missing;
    return missing;
}

// The console output as usual, and each benchmark's real time per iteration kept aside: the
// median of the repetitions when there are several, else the one run.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // run_name carries no aggregate suffix, so the repetitions and their median share one
            // entry.
            std::string name = run.run_name.str();
            Figure& figure = fFigures[name];
            if (run.error_occurred) {
                figure.skipped = run.error_message;
                continue;
            }
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, deviation and other aggregates are passed over. Single runs overwrite one
            // another until a median comes, and from then on only a median may replace it: runs of
            // 10, 11 and 15 ns leave 15, then the median makes it 11.
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            if (figure.fromMedian && !median) continue;
            // The multiplier is units per second: 2.5 ms is 2.5 / 1e3 * 1e9 = 2,500,000 ns.
            double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
            figure.nanoseconds = run.GetAdjustedRealTime() / perSecond * 1e9;
            figure.fromMedian = median;
        }
    }

    // Null means that the benchmark reported no run, which is different from one that skipped
    // itself.
    const Figure* Find(const char* name) const {
        auto found = fFigures.find(name);
        return found == fFigures.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Figure> fFigures;
};

// The ratio wins the column when both limits are set, though PrintTable checks both. A maxRatio of
// 1.5 gives "<= 1.5x"; with no limit the text is empty.
std::string Target(const Comparison& comparison) {
    char text[64] = "";
    if (comparison.maxRatio > 0) {
        snprintf(text, sizeof(text), "<= %.2gx", comparison.maxRatio);
    } else if (comparison.maxNanoseconds > 0) {
        snprintf(text, sizeof(text), "<= %.0f ns", comparison.maxNanoseconds);
    }
    return text;
}

void PrintTable(const CollectingReporter& reporter, const Comparison* comparisons, size_t count) {
    printf("\n== figures beside their floors and peers (ns/op, median of the repetitions) ==\n");
    printf("%-40s %10s  %-36s %10s %8s  %-10s %s\n", "figure", "ns/op", "beside", "ns/op", "ratio",
           "target", "");
    for (size_t i = 0; i < count; i++) {
        const Comparison& c = comparisons[i];
        const Figure* figure = reporter.Find(c.figure);
        const Figure* beside = c.beside ? reporter.Find(c.beside) : nullptr;
        if (figure == nullptr || (c.beside && beside == nullptr)) continue;  // filtered out
        // The figure's own reason comes before its peer's. When neither skipped, this refers to an
        // empty string and the row goes on to the numbers.
        const std::string& skipped = !figure->skipped.empty() ? figure->skipped
                                     : beside != nullptr      ? beside->skipped
                                                              : figure->skipped;
        if (!skipped.empty()) {
            printf("%-40s %10s  %-36s %10s %8s  %-10s skipped: %s\n", c.figure, "-",
                   c.beside ? c.beside : "", "-", "-", Target(c).c_str(), skipped.c_str());
            continue;
        }
        // With besideScale 8, a figure of 880 ns beside one of 100 ns is compared with 800 ns, a
        // ratio of 1.10.
        double besideNs = beside ? beside->nanoseconds * c.besideScale : 0;
        double ratio = besideNs > 0 ? figure->nanoseconds / besideNs : 0;
        // A limit of 0 counts as met, so hasTarget is needed to leave the verdict blank for a
        // figure without any target.
        bool met = (c.maxRatio <= 0 || ratio <= c.maxRatio) &&
                   (c.maxNanoseconds <= 0 || figure->nanoseconds <= c.maxNanoseconds);
        bool hasTarget = c.maxRatio > 0 || c.maxNanoseconds > 0;
        char besideText[16] = "", ratioText[16] = "";
        if (beside) {
            snprintf(besideText, sizeof(besideText), "%.2f", besideNs);
            snprintf(ratioText, sizeof(ratioText), "%.2fx", ratio);
        }
        printf("%-40s %10.2f  %-36s %10s %8s  %-10s %s\n", c.figure, figure->nanoseconds,
               c.beside ? c.beside : "", besideText, ratioText, Target(c).c_str(),
               hasTarget ? (met ? "met" : "MISSED") : "");
    }
    // These rows come from NoteMissing, not from the comparisons, and follow in the order in which
    // they were noted.
    for (const auto& [figure, reason] : Missing()) {
        printf("%-40s %10s  %-36s %10s %8s  %-10s not measured: %s\n", figure.c_str(), "-", "", "-",
               "-", "", reason.c_str());
    }
    printf("cores: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
}

}  // namespace

// Both texts are copied into strings, so the caller's buffers may go after the call.
void NoteMissing(const char* figure, const char* reason) { Missing().emplace_back(figure, reason); }

int RunBenchmarks(int argc, char** argv, const Comparison* comparisons, size_t count,
                  void (*setUp)(), void (*tearDown)()) {
    // The library maps its area when it is loaded, before main: the namespace must be in the
    // environment by then, hence a second start of the program with it set.
    if (getenv("WISP_BENCH_NAMESPACE") == nullptr) {
        // execv keeps the process id, so process 4321 still runs as 4321 inside "bench-4321".
        // WISP_BENCH_NAMESPACE marks the second start and stops the program from starting itself
        // again and again; a WISP_NAMESPACE already set by the user is replaced.
        std::string name = "bench-" + std::to_string(getpid());
        setenv("WISP_NAMESPACE", name.c_str(), 1);
        setenv("WISP_BENCH_NAMESPACE", name.c_str(), 1);
        execv("/proc/self/exe", argv);
        // Reached only when execv fails, since on success it does not return.
        perror("execv");
        return 1;
    }
    // Runs before setUp and takes the library's own flags out of argc and argv.
    benchmark::Initialize(&argc, argv);
    if (setUp) setUp();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Comes before the table, so a NoteMissing call made in setUp, a benchmark or tearDown still
    // gets its row.
    if (tearDown) tearDown();
    fflush(stdout);
    PrintTable(reporter, comparisons, count);
    benchmark::Shutdown();
    // The names are removed last, after tearDown has had its chance to let go of what setUp made.
    remove_area_name(wisp::kAreaName);
    remove_runtime_directory();
    return 0;
}

}  // namespace wisp_bench
