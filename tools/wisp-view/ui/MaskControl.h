// What the page may see and change of the control area: the event mask of each category.
// The viewer gives the page one over its own mapping of the area; a replay gives none.
#ifndef WISP_VIEW_UI_MASK_CONTROL_H
#define WISP_VIEW_UI_MASK_CONTROL_H

#include <stdint.h>
#include <wisp/Protocol.h>

#include <array>

namespace wisp_view {

class MaskControl {
public:
    using Masks = std::array<uint32_t, wisp::kCategoryCount>;

    virtual ~MaskControl() = default;
    // Safe from any thread: the masks are words that every traced application reads too.
    virtual Masks Read() const = 0;
    // The traced applications use the new mask from their next trace call on.
    virtual void Write(size_t category, uint32_t mask) = 0;
};

}  // namespace wisp_view

#endif  // WISP_VIEW_UI_MASK_CONTROL_H
