// Mapping the control area. The viewer does not count as one of the area's users: it leaves
// refCount alone, which counts the traced applications.
#include "ControlArea.h"

namespace wisp_view {

namespace {
// Creation is exclusive: one that loses the race to another process maps the winner's area.
constexpr int kCreateRaceRetries = 50;
}  // namespace

ControlArea::~ControlArea() {
    if (fArea >= 0) delete_area(fArea);
}

status_t ControlArea::MapOrCreate() { return Map(true); }

status_t ControlArea::MapExisting() { return Map(false); }

status_t ControlArea::Map(bool create) {
    status_t status = B_NAME_NOT_FOUND;
    for (int attempt = 0; attempt < kCreateRaceRetries; attempt++) {
        void* address = nullptr;
        area_id found = find_area(wisp::kAreaName);
        if (found >= 0) {
            area_id clone = clone_area(wisp::kAreaName, &address, B_ANY_ADDRESS,
                                       B_READ_AREA | B_WRITE_AREA, found);
            if (clone < 0) return clone;
            // The library uses no area of another size either: writing a port into one would
            // reach no application.
            area_info info;
            if (get_area_info(clone, &info) != B_OK || info.size != wisp::kAreaSize) {
                delete_area(clone);
                return B_BAD_VALUE;
            }
            fArea = clone;
            fBlock = static_cast<wisp::ControlBlock*>(address);
            return B_OK;
        }
        // An area that is there but not ours to use (another owner, open to others, the wrong
        // size) is reported as such. A busy one (another process is making it) is waited for;
        // only a missing one is made.
        if (found != B_NAME_NOT_FOUND && found != B_BUSY) return found;
        if (found == B_NAME_NOT_FOUND && !create) return B_NAME_NOT_FOUND;
        if (found == B_NAME_NOT_FOUND) {
            area_id created = create_area(wisp::kAreaName, &address, B_ANY_ADDRESS, wisp::kAreaSize,
                                          B_NO_LOCK, B_READ_AREA | B_WRITE_AREA);
            if (created >= 0) {
                fArea = created;
                fBlock = static_cast<wisp::ControlBlock*>(address);
                wisp::InitializeControlBlock(fBlock);
                return B_OK;
            }
            if (created != B_FILE_EXISTS) return created;
        }
        status = found == B_BUSY ? B_BUSY : B_FILE_EXISTS;
        snooze(1000);
    }
    return status;
}

}  // namespace wisp_view
