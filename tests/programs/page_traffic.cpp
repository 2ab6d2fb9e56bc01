// Traces for the tests of the viewer's page: it runs in the namespace it inherits.
//   page_traffic text TEXT          one simple trace whose description is TEXT (category 6)
//   page_traffic rate RATE SECONDS  RATE traces a second for SECONDS, in steps of a
//                                   millisecond: simple traces of category 7 and, one in ten,
//                                   a method scope around them
// Prints "sent=N" on standard error: the traces it made (method entries print on standard
// output).
#include <Wisp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <thread>

namespace {

constexpr WispCategory kTextCategory = 6;
constexpr WispCategory kRateCategory = 7;

void Scope(int i) {
    WISP_TRACE_METHOD(kRateCategory, "batch %d", i);
    WISP_TRACE(kRateCategory, 1, "inside %d", i);
}

int Rate(long rate, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::milliseconds(1);
    const double perStep = rate / 1000.0;
    auto start = Clock::now();
    auto next = start;
    long sent = 0;
    double owed = 0;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        owed += perStep;
        while (owed >= 1) {
            if (sent % 10 == 0) {
                Scope(static_cast<int>(sent));  // entry, inside, exit
                sent += 3;
                owed -= 3;
            } else {
                WISP_TRACE(kRateCategory, 2, "trace %ld", sent);
                sent++;
                owed -= 1;
            }
        }
        next += step;
        std::this_thread::sleep_until(next);
    }
    fprintf(stderr, "sent=%ld\n", sent);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "text") == 0) {
        WISP_TRACE(kTextCategory, 1, "%s", argv[2]);
        fprintf(stderr, "sent=1\n");
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "rate") == 0) return Rate(atol(argv[2]), atof(argv[3]));
    fprintf(stderr, "usage: page_traffic text TEXT | rate RATE SECONDS\n");
    return 2;
}
