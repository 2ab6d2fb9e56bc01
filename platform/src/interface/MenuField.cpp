// BMenuField: the label, the divider and the one-item menu bar that opens the menu.
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>

#include <algorithm>

#include "ChildView.h"
#include "FontMetrics.h"
#include "OwnedText.h"

namespace {

// Puts a label beside a menu bar whose single item opens the menu. InitField() builds the bar as a
// child view starting at the divider, and the accessors reach the menu through bar, item and
// submenu, giving null when a link is missing. Moving the divider moves the bar with it.
constexpr float kLabelGap = 5;
constexpr float kFieldPadding = 4;

}  // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags) {
    InitField(label, menu, true);
}

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       bool fixedSize, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags) {
    InitField(label, menu, fixedSize);
}

void BMenuField::InitField(const char* label, BMenu* menu, bool fixedSize) {
    fLabel = DuplicateText(label);
    fAlignment = B_ALIGN_LEFT;
    // Measured once from the first label: text 24 wide puts the divider at 29. SetLabel() doesn't
    // move it.
    fDivider = label != NULL ? StringWidth(label) + kLabelGap : 0;
    fEnabled = true;
    fFixedSize = fixedSize;
    BRect bounds = Bounds();
    // A fixed bar keeps to the field's width; otherwise it fits its one item.
    uint32 barMode = fixedSize ? B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP : B_FOLLOW_LEFT | B_FOLLOW_TOP;
    fMenuBar = new BMenuBar(BRect(fDivider, 0, bounds.right, bounds.bottom), "_mc_mb_", barMode,
                            B_ITEMS_IN_ROW, true);
    fMenuBar->SetBorder(B_BORDER_CONTENTS);
    if (menu != NULL) {
        BMenuItem* marked = menu->IsLabelFromMarked() ? menu->FindMarked() : NULL;
        // An item marked before the menu had a superitem couldn't pass its label up through
        // ItemMarked(), so the label is copied here once the menu is in the bar.
        if (fMenuBar->AddItem(menu) && marked != NULL)
            fMenuBar->ItemAt(0)->SetLabel(marked->Label());
    }
    AddChild(fMenuBar);
}

BMenuField::~BMenuField() { free(fLabel); }

// Callers have to handle null, since the bar may no longer be a child of the field.
BMenuBar* BMenuField::MenuBar() const {
    return static_cast<BMenuBar*>(StillChildOf(this, fMenuBar));
}

BMenuItem* BMenuField::MenuItem() const {
    BMenuBar* bar = MenuBar();
    return bar != NULL ? bar->ItemAt(0) : NULL;
}

BMenu* BMenuField::Menu() const {
    BMenuItem* item = MenuItem();
    return item != NULL ? item->Submenu() : NULL;
}

void BMenuField::SetLabel(const char* label) {
    ReplaceText(&fLabel, label);
    Invalidate();
}

void BMenuField::SetEnabled(bool enabled) {
    fEnabled = enabled;
    if (BMenuBar* bar = MenuBar()) bar->SetEnabled(enabled);
    Invalidate();
}

void BMenuField::SetAlignment(alignment label) {
    fAlignment = label;
    Invalidate();
}

void BMenuField::SetDivider(float position) {
    // The divider is stored first because PlaceMenuBar() reads it.
    fDivider = position;
    PlaceMenuBar();
    Invalidate();
}

void BMenuField::PlaceMenuBar() {
    BMenuBar* bar = MenuBar();
    if (bar == NULL) return;
    float top = bar->Frame().top;
    bar->MoveTo(fDivider, top);
    // Only a fixed bar is stretched to the field's right edge. With that edge at 200 and the
    // divider at 60 it becomes 140 wide; a divider beyond the edge gives 0.
    if (fFixedSize)
        bar->ResizeTo(std::max(Bounds().right - fDivider, 0.0f), bar->Bounds().Height());
}

void BMenuField::GetPreferredSize(float* width, float* height) {
    float barWidth = 0, barHeight = 0;
    if (BMenuBar* bar = MenuBar()) bar->GetPreferredSize(&barWidth, &barHeight);
    if (width != NULL) *width = fDivider + barWidth + kFieldPadding;
    // The height fits whichever is taller, the label line with its padding or the bar.
    if (height != NULL) *height = std::max(LineHeight(this) + kFieldPadding, barHeight);
}
