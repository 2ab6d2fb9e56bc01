// BColorControl: the packed colour value and the grid of cells that sizes the control.
#include <ColorControl.h>

namespace {

// Columns of each layout; the rows follow, 256 cells in all.
int32 Columns(color_control_layout layout) {
    // The layout constants have their column count as value, so a known layout is returned as it
    // is: B_CELLS_32x8 is 32 columns, and 256 / 32 leaves 8 rows.
    switch (layout) {
        case B_CELLS_4x64:
        case B_CELLS_8x32:
        case B_CELLS_16x16:
        case B_CELLS_32x8:
        case B_CELLS_64x4:
            return layout;
    }
    return B_CELLS_32x8;  // a value without a name lays out as the usual grid
}

constexpr int32 kCells = 256;
constexpr float kMinCellSize = 1;

// Takes 1 off each side because a BRect includes its right and bottom edges. At (0, 0), 32 columns
// of size 8 give the rectangle (0, 0, 255, 63), which covers 256 by 64 pixels.
BRect GridFrame(BPoint leftTop, color_control_layout layout, float cellSize) {
    int32 columns = Columns(layout);
    return BRect(leftTop.x, leftTop.y, leftTop.x + columns * cellSize - 1,
                 leftTop.y + (kCells / columns) * cellSize - 1);
}

}  // namespace

// The cell size is limited twice because the base class needs the frame before fCellSize is
// initialised.
BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
                             const char* name, BMessage* message, bool)
    : BControl(GridFrame(leftTop, layout, cellSize < kMinCellSize ? kMinCellSize : cellSize), name,
               NULL, message, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
      fLayout(layout),
      fCellSize(cellSize < kMinCellSize ? kMinCellSize : cellSize) {}

BColorControl::~BColorControl() {}

void BColorControl::SetValue(int32 value) { BControl::SetValue(value); }

// Packs red, green and blue into the top three bytes and leaves the lowest one 0: (255, 128, 0)
// becomes 0xFF800000. The colour's alpha is dropped.
void BColorControl::SetValue(rgb_color color) {
    uint32 packed = (static_cast<uint32>(color.red) << 24) |
                    (static_cast<uint32>(color.green) << 16) |
                    (static_cast<uint32>(color.blue) << 8);
    SetValue(static_cast<int32>(packed));
}

rgb_color BColorControl::ValueAsColor() {
    // Unsigned, so that the shifts bring in zeros even when red is 128 or more and the stored
    // value is negative. Each uint8 cast then keeps one byte.
    uint32 packed = static_cast<uint32>(Value());
    return rgb_color{static_cast<uint8>(packed >> 24), static_cast<uint8>(packed >> 16),
                     static_cast<uint8>(packed >> 8), 255};
}

void BColorControl::SetLayout(color_control_layout layout) {
    fLayout = layout;
    FitGrid();
}

void BColorControl::SetCellSize(float size) {
    fCellSize = size < kMinCellSize ? kMinCellSize : size;
    FitGrid();
}

// Keeps the left top corner and works out the size anew; called after each change of layout or
// cell size, so that the frame always follows both.
void BColorControl::FitGrid() {
    BRect grid = GridFrame(Frame().LeftTop(), fLayout, fCellSize);
    ResizeTo(grid.Width(), grid.Height());
    Invalidate();
}

void BColorControl::GetPreferredSize(float* width, float* height) {
    // The size does not depend on the position, so any corner would do.
    BRect grid = GridFrame(BPoint(0, 0), fLayout, fCellSize);
    if (width != NULL) *width = grid.Width();
    if (height != NULL) *height = grid.Height();
}
