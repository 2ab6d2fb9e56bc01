// BTabView: a view that shows one of several views at a time, each chosen by its tab along
// the top. The shown view lives in the tab view's container view (named "view container").
// BTab: one tab of a tab view; it owns its view and takes its label from the view's name.
#ifndef _TAB_VIEW_H
#define _TAB_VIEW_H

#include <InterfaceEnums.h>
#include <View.h>

#include <vector>

class BTabView;

class BTab {
public:
    // Owns tabView (NULL for none). A new tab is enabled, not selected, without focus.
    BTab(BView* tabView = NULL);
    // Takes its view out of the container when it is shown, and deletes it.
    virtual ~BTab();

    // The label is the view's name: without a view a tab has no label (NULL), and SetLabel
    // renames the view.
    const char* Label() const;
    virtual void SetLabel(const char* label);

    bool IsSelected() const { return fSelected; }
    // Shows the tab's view in owner's container view.
    virtual void Select(BView* owner);
    virtual void Deselect();
    virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
    bool IsEnabled() const { return fEnabled; }
    void MakeFocus(bool focus = true) { fFocus = focus; }
    bool IsFocus() const { return fFocus; }

    // Deletes the tab's old view (after taking it out of a container) and owns the new one.
    virtual void SetView(BView* view);
    BView* View() const { return fView; }

private:
    friend class BTabView;

    BTab(const BTab&) = delete;
    BTab& operator=(const BTab&) = delete;

    BView* fView;
    BTabView* fTabView;
    bool fSelected;
    bool fEnabled;
    bool fFocus;
};

class BTabView : public BView {
public:
    // The container view covers the bounds below the tabs. The tab height comes from the
    // font; no tab is selected or has the focus (both -1) until the first tab is added.
    BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
             uint32 resizingMode = B_FOLLOW_ALL,
             uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP |
                            B_FRAME_EVENTS | B_NAVIGABLE);
    // Deletes the tabs, and with them their views.
    virtual ~BTabView();

    // Adds target in tab (a new BTab when NULL), which the tab view then owns; the first tab
    // added is selected.
    virtual void AddTab(BView* target, BTab* tab = NULL);
    // Gives the tab back to the caller; its view leaves the container. NULL for a bad index.
    virtual BTab* RemoveTab(int32 index);
    virtual BTab* TabAt(int32 index) const;
    int32 CountTabs() const { return static_cast<int32>(fTabs.size()); }
    BView* ViewForTab(int32 index) const;

    // Shows the tab's view in the container and gives the tab the focus. Disabled tabs and
    // bad indexes are not selected.
    virtual void Select(int32 index);
    int32 Selection() const { return fSelection; }
    virtual void SetFocusTab(int32 index, bool focused);
    int32 FocusTab() const { return fFocus; }

    virtual void SetTabWidth(button_width width);
    button_width TabWidth() const { return fTabWidth; }
    // Moves the container's top; at least 1.
    virtual void SetTabHeight(float height);
    float TabHeight() const { return fTabHeight; }
    // NULL once the container has been taken out of the tab view.
    BView* ContainerView() const;
    // The tab's place along the top: as wide as its label (B_WIDTH_FROM_LABEL), as the
    // widest label (B_WIDTH_FROM_WIDEST), or a fixed width (B_WIDTH_AS_USUAL).
    virtual BRect TabFrame(int32 index) const;

private:
    float TabWidthOf(int32 index) const;

    std::vector<BTab*> fTabs;
    BView* fContainerView;
    int32 fSelection;
    int32 fFocus;
    button_width fTabWidth;
    float fTabHeight;
};

#endif  // _TAB_VIEW_H
