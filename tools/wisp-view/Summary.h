// What the viewer saw, printed to standard error when it stops:
//   wisp-view: 1234 traces received, 5 lost, 1 malformed
//     category 3: 1200
//     category 5: 34
//     team 4242: 1234 received, 5 lost
//     on the port: 3 dropped (the port was full), 1 abandoned (its writer died mid-message)
// (the port's line only when it has anything to say).
#ifndef WISP_VIEW_SUMMARY_H
#define WISP_VIEW_SUMMARY_H

#include <WispPorts.h>
#include <stdint.h>
#include <stdio.h>

#include <map>

#include "core/LossTracker.h"

namespace wisp_view {

class Summary {
public:
    void CountTrace(int32_t category) {
        fPerCategory[category]++;
        fTraces++;
    }
    void CountMalformed() { fMalformed++; }

    // port: the port's own counters, NULL when they could not be read. exactLost: the traces
    // each team's writers counted as not delivered into the port's ring, when the port has one:
    // a team's lost count is then this (exact, trailing losses included) instead of its gaps.
    void Print(FILE* out, const LossTracker& losses, const wisp_port_stats* port = nullptr,
               const std::map<int32_t, uint64_t>* exactLost = nullptr) const;

private:
    uint64_t fTraces = 0;
    uint64_t fMalformed = 0;
    std::map<int32_t, uint64_t> fPerCategory;  // the category as the record gives it
};

}  // namespace wisp_view

#endif  // WISP_VIEW_SUMMARY_H
