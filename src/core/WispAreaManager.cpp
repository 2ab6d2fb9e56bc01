// The control area manager: maps "Wisp Data Exchange" when the library loads.
#include <OS.h>
#include <wisp/Trace.h>

#include "core/Enablement.h"

namespace {
// The block the trace path reads whenever no area is mapped: nobody listens.
wisp::ControlBlock gNoViewer = {{0}, {wisp::kNoPort}, {}};

// How often to look for the winner's area after losing the race to create it.
constexpr int kCreateRaceRetries = 50;
}  // namespace

namespace wisp {
// Constant-initialised: valid for traces made by other libraries' static initialisers.
std::atomic<const ControlBlock*> gControlBlock{&gNoViewer};
}  // namespace wisp

namespace {
// CAM.data and the library's own mirror of it always name the same block.
void Publish(WispAreaManager* manager, wisp::ControlBlock* block) {
    manager->data.store(block, std::memory_order_release);
    wisp::gControlBlock.store(block, std::memory_order_release);
}
}  // namespace

// Constant-initialised, so that it is set before CAM's constructor reads it.
const char* const g_AreaName = wisp::kAreaName;

// Constructed by the library's static initialisation, before any trace can run.
WispAreaManager CAM;

WispAreaManager::WispAreaManager() : data(&gNoViewer), area(0) {
    for (int attempt = 0; attempt < kCreateRaceRetries; attempt++) {
        void* address = nullptr;
        area_id found = find_area(g_AreaName);
        if (found >= 0) {
            area_id clone = clone_area(g_AreaName, &address, B_ANY_ADDRESS,
                                       B_READ_AREA | B_WRITE_AREA, found);
            area_info info;
            if (clone >= 0 && (get_area_info(clone, &info) != B_OK || info.size != wisp::kAreaSize)) {
                delete_area(clone);  // not the area the viewer and the library share
                clone = B_BAD_VALUE;
            }
            if (clone < 0) break;  // a foreign or broken area: behave as with no viewer
            area = clone;
            auto* block = static_cast<wisp::ControlBlock*>(address);
            block->refCount.fetch_add(1, std::memory_order_relaxed);
            Publish(this, block);
            return;
        }
        area_id created = create_area(g_AreaName, &address, B_ANY_ADDRESS, wisp::kAreaSize,
                                      B_NO_LOCK, B_READ_AREA | B_WRITE_AREA);
        if (created >= 0) {
            area = created;
            auto* block = static_cast<wisp::ControlBlock*>(address);
            wisp::InitializeControlBlock(block);
            Publish(this, block);
            return;
        }
        // Another application created the area between our find and create (creation is
        // exclusive): map the winner's area on the next round.
        if (created != B_FILE_EXISTS) break;
        snooze(1000);
    }
}

WispAreaManager::~WispAreaManager() {
    // Traces after the library's teardown (from other destructors, or threads still running
    // at exit) must read a valid block: point them at "nobody listens" before unmapping.
    wisp::gControlBlock.store(&gNoViewer, std::memory_order_release);
    wisp::ControlBlock* block = data.exchange(&gNoViewer, std::memory_order_acq_rel);
    if (block != &gNoViewer) delete_area(area);
}
