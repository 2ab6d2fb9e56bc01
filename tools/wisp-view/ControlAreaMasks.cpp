// Reading and writing the masks for the page. Relaxed order, as everywhere the masks are
// touched: each mask is a word of its own, and a trace call that reads the old one a moment
// longer is the same as one that came a moment earlier.
#include "ControlAreaMasks.h"

namespace wisp_view {

MaskControl::Masks ControlAreaMasks::Read() const {
    Masks masks;
    for (size_t c = 0; c < masks.size(); c++) {
        masks[c] = fArea.Block()->masks[c].load(std::memory_order_relaxed);
    }
    return masks;
}

void ControlAreaMasks::Write(size_t category, uint32_t mask) {
    if (category < static_cast<size_t>(wisp::kCategoryCount)) {
        fArea.Block()->masks[category].store(mask, std::memory_order_relaxed);
    }
}

}  // namespace wisp_view
