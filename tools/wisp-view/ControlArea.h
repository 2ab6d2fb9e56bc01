// The viewer's mapping of the shared control area "Wisp Data Exchange" of the namespace.
#ifndef WISP_VIEW_CONTROL_AREA_H
#define WISP_VIEW_CONTROL_AREA_H

#include <OS.h>
#include <wisp/Protocol.h>

namespace wisp_view {

class ControlArea {
public:
    ControlArea() = default;
    ~ControlArea();
    ControlArea(const ControlArea&) = delete;
    ControlArea& operator=(const ControlArea&) = delete;

    // Maps the area, creating it (nobody listens, every mask 0) when no application has yet.
    status_t MapOrCreate();
    // Maps the area only when it exists: B_NAME_NOT_FOUND when it does not.
    status_t MapExisting();

    wisp::ControlBlock* Block() const { return fBlock; }

private:
    status_t Map(bool create);

    area_id fArea = -1;
    wisp::ControlBlock* fBlock = nullptr;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_CONTROL_AREA_H
