// BMenuField: a label and, beside it at the divider, a one-item menu bar (named "_mc_mb_")
// whose item opens the field's menu and, as a rule, shows the label of its marked item.
#ifndef _MENU_FIELD_H
#define _MENU_FIELD_H

#include <InterfaceEnums.h>
#include <View.h>

class BMenu;
class BMenuBar;
class BMenuItem;

class BMenuField : public BView {
public:
    // Takes ownership of menu. With a label the divider is just past the label's width,
    // without one at 0; the label is aligned left.
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    // fixedSize keeps the menu bar as wide as the field beside the divider; otherwise it
    // fits its item.
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu, bool fixedSize,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BMenuField();

    // NULL once the menu bar has been taken out of the field.
    BMenu* Menu() const;
    BMenuBar* MenuBar() const;
    BMenuItem* MenuItem() const;

    // A copy; NULL for none.
    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel; }
    // Enables or disables the menu with the field.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    virtual void SetAlignment(alignment label);
    alignment Alignment() const { return fAlignment; }
    // Moves the menu bar's left edge to the divider.
    virtual void SetDivider(float position);
    float Divider() const { return fDivider; }

    virtual void GetPreferredSize(float* width, float* height);

private:
    void InitField(const char* label, BMenu* menu, bool fixedSize);
    void PlaceMenuBar();

    char* fLabel;
    BMenuBar* fMenuBar;
    alignment fAlignment;
    float fDivider;
    bool fEnabled;
    bool fFixedSize;
};

#endif  // _MENU_FIELD_H
