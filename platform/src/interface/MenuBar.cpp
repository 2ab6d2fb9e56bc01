// BMenuBar: a menu with a frame of its own and a border.
#include <MenuBar.h>

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
      fBorder(B_BORDER_FRAME) {}

BMenuBar::~BMenuBar() {}

void BMenuBar::SetBorder(menu_bar_border border) {
    fBorder = border;
    Invalidate();
}
