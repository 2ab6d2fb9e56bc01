// The page's switches over the control area of the namespace, as wisp-view --set changes them.
#ifndef WISP_VIEW_CONTROL_AREA_MASKS_H
#define WISP_VIEW_CONTROL_AREA_MASKS_H

#include "ControlArea.h"
#include "ui/MaskControl.h"

namespace wisp_view {

class ControlAreaMasks : public MaskControl {
public:
    // Maps the area of the namespace (which the viewer has made by now).
    status_t Map() { return fArea.MapExisting(); }

    Masks Read() const override;
    void Write(size_t category, uint32_t mask) override;

private:
    ControlArea fArea;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_CONTROL_AREA_MASKS_H
