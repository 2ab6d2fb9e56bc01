// BTab and BTabView: the tabs, the selected and focused tab, and the container view that
// shows the selected tab's view.
#include <TabView.h>

#include <algorithm>

#include "ChildView.h"
#include "FontMetrics.h"

namespace {

// Room around a tab's label, and the width of a tab of B_WIDTH_AS_USUAL.
constexpr float kTabLabelMargin = 20;
// Applies whenever the width mode is neither from the label nor from the widest label.
constexpr float kUsualTabWidth = 100;
// Added to the height of a line of text to get the default tab height.
constexpr float kTabHeightMargin = 8;

}  // namespace

BTab::BTab(BView* tabView)
    : fView(tabView), fTabView(NULL), fSelected(false), fEnabled(true), fFocus(false) {}

BTab::~BTab() {
    if (fTabView != NULL) {
        // A tab deleted while still in a tab view leaves it first.
        BTabView* owner = fTabView;
        for (int32 i = 0; i < owner->CountTabs(); i++) {
            if (owner->TabAt(i) == this) {
                // RemoveTab() clears fTabView, moves the selection on if needed and hands the tab
                // back without deleting it. The indices have shifted by then, so the loop has to
                // stop.
                owner->RemoveTab(i);
                break;
            }
        }
    }
    // The tab owns its view, which must leave its parent before it is deleted.
    if (fView != NULL) {
        fView->RemoveSelf();
        delete fView;
    }
}

// The label is the view's name and is not stored in the tab, so a tab without a view has no label
// and SetLabel() cannot give it one.
const char* BTab::Label() const { return fView != NULL ? fView->Name() : NULL; }

void BTab::SetLabel(const char* label) {
    if (fView != NULL) fView->SetName(label);
    if (fTabView != NULL) fTabView->Invalidate();
}

// Adopts the view only when it is not attached anywhere, so selecting a tab twice does not add it
// twice. The tab counts as selected even without a view or an owner, which lets SetView() show a
// view that arrives later.
void BTab::Select(BView* owner) {
    if (fView != NULL && owner != NULL && fView->Parent() == NULL && fView->Window() == NULL) {
        owner->AddChild(fView);
        fView->MoveTo(0, 0);
        fView->ResizeTo(owner->Bounds().Width(), owner->Bounds().Height());
    }
    fSelected = true;
}

// Takes the view out of the container, but the tab goes on owning it.
void BTab::Deselect() {
    if (fView != NULL) fView->RemoveSelf();
    fSelected = false;
}

void BTab::SetView(BView* view) {
    if (view == fView) return;
    // Read before the old view leaves, since its parent is gone after RemoveSelf().
    BView* container = fView != NULL ? fView->Parent() : NULL;
    if (fView != NULL) {
        fView->RemoveSelf();
        delete fView;
    }
    fView = view;
    // A selected tab that had no attached view learns from its tab view where the new one belongs.
    if (fSelected && container == NULL && fTabView != NULL) container = fTabView->ContainerView();
    if (fSelected) Select(container);
}

// The tabs take the strip from 0 to fTabHeight - 1 and the container the rest, so the tab height
// has to be known before the container is built.
BTabView::BTabView(BRect frame, const char* name, button_width width, uint32 resizingMode,
                   uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fContainerView(NULL),
      fSelection(-1),
      fFocus(-1),
      fTabWidth(width),
      fTabHeight(LineHeight(this) + kTabHeightMargin) {
    BRect bounds = Bounds();
    fContainerView = new BView(BRect(0, fTabHeight, bounds.Width(), bounds.Height()),
                               "view container", B_FOLLOW_ALL, B_WILL_DRAW);
    AddChild(fContainerView);
}

// Empties the list and cuts each tab's link first, so that ~BTab does not call RemoveTab() on a
// tab view that is being destroyed and select the next tab each time.
BTabView::~BTabView() {
    std::vector<BTab*> tabs;
    tabs.swap(fTabs);
    for (BTab* tab : tabs) {
        tab->fTabView = NULL;
        delete tab;
    }
}

BView* BTabView::ContainerView() const { return StillChildOf(this, fContainerView); }

// The tab view becomes the tab's owner. A tab that already sits in a tab view is ignored together
// with the target, and a NULL target leaves the tab with the view it has.
void BTabView::AddTab(BView* target, BTab* tab) {
    if (tab != NULL && tab->fTabView != NULL) return;  // in a tab view already
    if (tab == NULL) tab = new BTab();
    if (target != NULL) tab->SetView(target);
    tab->fTabView = this;
    fTabs.push_back(tab);
    // The first tab is selected at once so that the container has something to show; later ones
    // wait for Select().
    if (CountTabs() == 1) Select(0);
    Invalidate();
}

// Gives the tab back to the caller, who then owns it.
BTab* BTabView::RemoveTab(int32 index) {
    BTab* tab = TabAt(index);
    if (tab == NULL) return NULL;
    if (tab->IsSelected()) tab->Deselect();
    tab->MakeFocus(false);
    tab->fTabView = NULL;
    fTabs.erase(fTabs.begin() + index);
    // The focus index has to follow the shifted tabs: with focus on 3, removing tab 1 makes it 2.
    if (index < fFocus)
        fFocus--;
    else if (index == fFocus)
        fFocus = -1;
    if (index < fSelection) {
        fSelection--;
    } else if (index == fSelection) {
        // Cleared before Select(), which would otherwise deselect whichever tab has moved into
        // this index. The following tab takes over, or the previous one at the end: removing 2 of
        // 0 to 2 selects 1. If that tab is disabled, nothing is selected.
        fSelection = -1;
        if (CountTabs() > 0) Select(std::min(index, CountTabs() - 1));
    }
    Invalidate();
    return tab;
}

BTab* BTabView::TabAt(int32 index) const {
    return index >= 0 && index < CountTabs() ? fTabs[static_cast<size_t>(index)] : NULL;
}

BView* BTabView::ViewForTab(int32 index) const {
    BTab* tab = TabAt(index);
    return tab != NULL ? tab->View() : NULL;
}

void BTabView::Select(int32 index) {
    BTab* tab = TabAt(index);
    if (tab == NULL || !tab->IsEnabled()) return;
    // Selecting the current tab again must not take its view out. For another tab the old view
    // leaves before the new one comes in.
    if (index != fSelection)
        if (BTab* current = TabAt(fSelection)) current->Deselect();
    tab->Select(ContainerView());
    fSelection = index;
    SetFocusTab(index, true);
    Invalidate();
}

void BTabView::SetFocusTab(int32 index, bool focused) {
    BTab* tab = TabAt(index);
    if (tab == NULL) return;
    if (focused) {
        // Clears the old focus before setting the new one, so focusing the same tab twice leaves
        // it focused.
        if (BTab* current = TabAt(fFocus)) current->MakeFocus(false);
        tab->MakeFocus(true);
        fFocus = index;
    } else if (index == fFocus) {
        tab->MakeFocus(false);
        fFocus = -1;
    }
    Invalidate();
}

void BTabView::SetTabWidth(button_width width) {
    fTabWidth = width;
    Invalidate();
}

void BTabView::SetTabHeight(float height) {
    fTabHeight = std::max(height, 1.0f);
    // The container has to start right under the taller or shorter tabs and take up what is left,
    // down to zero.
    if (BView* container = ContainerView()) {
        container->MoveTo(0, fTabHeight);
        container->ResizeTo(Bounds().Width(), std::max(Bounds().Height() - fTabHeight, 0.0f));
    }
    Invalidate();
}

// With widths taken from the label the index must be valid, because the tab is used unchecked;
// TabFrame() tests it first.
float BTabView::TabWidthOf(int32 index) const {
    auto labelWidth = [this](const BTab* tab) {
        return StringWidth(tab->Label() != NULL ? tab->Label() : "") + kTabLabelMargin;
    };
    switch (fTabWidth) {
        case B_WIDTH_FROM_LABEL:
            return labelWidth(TabAt(index));
        case B_WIDTH_FROM_WIDEST: {
            float widest = 0;
            for (const BTab* tab : fTabs) widest = std::max(widest, labelWidth(tab));
            return widest;
        }
        default:
            return kUsualTabWidth;
    }
}

// Tabs lie side by side, so the left edge is the sum of the widths before it. At the usual width
// of 100, tab 2 covers 200 to 299, the right edge being inclusive. An index without a tab gives a
// default BRect.
BRect BTabView::TabFrame(int32 index) const {
    if (TabAt(index) == NULL) return BRect();
    float left = 0;
    for (int32 i = 0; i < index; i++) left += TabWidthOf(i);
    return BRect(left, 0, left + TabWidthOf(index) - 1, fTabHeight - 1);
}
