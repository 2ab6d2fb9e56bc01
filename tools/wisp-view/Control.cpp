// The control command. --status prints:
//   namespace: default
//   refCount: 2
//   port: 12
//   masks:
//     0-39: 0xffffffff
//     40: 0x00000005
// Equal masks of neighbouring categories share a line; categories whose mask is 0 are left
// out ("masks: all 0" when every one is).
#include "Control.h"

#include <WispNamespace.h>
#include <stdio.h>

#include "ControlArea.h"
#include "ErrorText.h"

namespace wisp_view {

namespace {

// Maps the shared control area, works out the masks the options ask for, stores them and, when
// asked, prints the area. RunControl takes one snapshot of the masks, derives the new table from
// it and writes the differences; PrintStatus reads the area afresh afterwards, so its output
// includes the change. Masks are read and written one word at a time in relaxed order, so a table
// read here need not show a single moment if another process writes meanwhile.
MaskTable ReadMasks(const wisp::ControlBlock* block) {
    MaskTable masks;
    for (size_t c = 0; c < masks.size(); c++) {
        masks[c] = block->masks[c].load(std::memory_order_relaxed);
    }
    return masks;
}

std::string NamespaceName() {
    std::string name = wisp_namespace();
    return name.empty() ? "default" : name;
}

void PrintStatus(FILE* out, const wisp::ControlBlock* block) {
    int32 port = block->port.load(std::memory_order_acquire);
    fprintf(out, "namespace: %s\n", NamespaceName().c_str());
    fprintf(out, "refCount: %d\n", block->refCount.load(std::memory_order_relaxed));
    fprintf(out, port < 0 ? "port: %d (nobody listens)\n" : "port: %d\n", port);
    MaskTable masks = ReadMasks(block);
    bool anySet = false;
    // Each round finds a run first..last of equal masks. With 0..39 at 0xffffffff, 40 at 5 and the
    // rest 0, the runs are 0-39, 40 alone, and 41 to the end, which prints nothing. Going on at
    // last + 1 moves the loop forward even for a run of one.
    for (size_t first = 0; first < masks.size();) {
        size_t last = first;
        while (last + 1 < masks.size() && masks[last + 1] == masks[first]) last++;
        if (masks[first] != 0) {
            if (!anySet) fprintf(out, "masks:\n");
            anySet = true;
            if (last == first) {
                fprintf(out, "  %zu: 0x%08x\n", first, masks[first]);
            } else {
                fprintf(out, "  %zu-%zu: 0x%08x\n", first, last, masks[first]);
            }
        }
        first = last + 1;
    }
    if (!anySet) fprintf(out, "masks: all 0\n");
}

}  // namespace

int RunControl(const ViewerOptions& options) {
    ControlArea area;
    bool changes = options.allOn || options.allOff || !options.sets.empty();
    // A change is kept in the area even before anything has run in the namespace.
    status_t status = changes ? area.MapOrCreate() : area.MapExisting();
    if (status == B_NAME_NOT_FOUND) {
        fprintf(stderr,
                "wisp-view: namespace %s has no control area yet: no traced application and no "
                "viewer has run in it\n",
                NamespaceName().c_str());
        return 1;
    }
    if (status != B_OK) {
        fprintf(stderr, "wisp-view: cannot map the control area: %s\n", StatusText(status).c_str());
        return 1;
    }
    wisp::ControlBlock* block = area.Block();
    MaskTable current = ReadMasks(block);
    MaskTable changed = ChangedMasks(options, current);
    for (size_t c = 0; c < changed.size(); c++) {
        // Only words that differ are stored, so --set 3=0x40 leaves alone a change that another
        // process makes to category 5 after the snapshot.
        if (changed[c] != current[c]) block->masks[c].store(changed[c], std::memory_order_relaxed);
    }
    if (options.status) PrintStatus(stdout, block);
    // This is a note, not a failure: the masks are stored, so the exit status stays 0.
    if (changes && block->port.load(std::memory_order_acquire) < 0) {
        fprintf(stderr,
                "wisp-view: no viewer listens in namespace %s: the masks are set in its control "
                "area, for the applications once a viewer listens (a viewer started later sets "
                "the masks of its own options)\n",
                NamespaceName().c_str());
    }
    return 0;
}

}  // namespace wisp_view
