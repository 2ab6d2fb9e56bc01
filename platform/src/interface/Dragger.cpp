// BDragger: the replicant handle and the process-wide "draggers drawn" setting.
#include <Dragger.h>

#include <atomic>

namespace {
// Keeps one flag for all draggers of the process, which the static methods set and read from any
// thread; relaxed order is enough because the flag guards no other data.
std::atomic<bool> sDraggersDrawn{true};
}  // namespace

BDragger::BDragger(BRect frame, BView* target, uint32 resizingMode, uint32 flags)
    : BView(frame, "_dragger_", resizingMode, flags), fTarget(target) {}

BDragger::~BDragger() {}

status_t BDragger::ShowAllDraggers() {
    sDraggersDrawn.store(true, std::memory_order_relaxed);
    return B_OK;
}

status_t BDragger::HideAllDraggers() {
    sDraggersDrawn.store(false, std::memory_order_relaxed);
    return B_OK;
}

bool BDragger::AreDraggersDrawn() { return sDraggersDrawn.load(std::memory_order_relaxed); }
