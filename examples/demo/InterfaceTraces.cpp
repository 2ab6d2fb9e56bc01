// Object traces of the interface kit: a window with a small view tree, one of its views, a
// rectangle and a few controls in a box. What a view dump shows is chosen by the viewer (wisp-view --view-mask).
#include <Box.h>
#include <CheckBox.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Rect.h>
#include <Slider.h>
#include <StringView.h>
#include <View.h>
#include <Window.h>

#include "ObjectTraces.h"

namespace demo {

void TraceInterfaceObjects() {
    // A new window is locked by the thread that made it, until its first Show().
    BWindow* window = new BWindow(BRect(100, 100, 499, 399), "Demo window", B_TITLED_WINDOW,
                                  B_NOT_ZOOMABLE | B_QUIT_ON_WINDOW_CLOSE);
    BView* top = new BView(window->Bounds(), "top", B_FOLLOW_ALL, B_WILL_DRAW);
    BView* list = new BView(BRect(10, 10, 189, 289), "list", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM,
                            B_WILL_DRAW | B_NAVIGABLE);
    top->AddChild(list);
    top->AddChild(new BStringView(BRect(200, 10, 389, 29), "status", "Ready"));
    window->AddChild(top);
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, window, "a window with a small view tree");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, list,
                      "a view: the viewer's --view-mask selects its lines");
    BRect frame = list->Frame();
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, &frame, "the view's frame");

    // A few controls in a labelled box beside the list.
    BBox* box = new BBox(BRect(200, 40, 389, 289), "settings");
    box->SetLabel("Settings");
    BCheckBox* wrap =
        new BCheckBox(BRect(10, 20, 179, 39), "wrap", "Wrap lines", new BMessage('wrap'));
    wrap->SetValue(B_CONTROL_ON);
    BSlider* volume =
        new BSlider(BRect(10, 50, 179, 99), "volume", "Volume", new BMessage('volu'), 0, 100);
    volume->SetLimitLabels("Quiet", "Loud");
    volume->SetHashMarks(B_HASH_MARKS_BOTTOM);
    volume->SetHashMarkCount(5);
    volume->SetValue(70);
    BPopUpMenu* sizes = new BPopUpMenu("Size");
    sizes->AddItem(new BMenuItem("Small", new BMessage('smal')));
    sizes->AddItem(new BMenuItem("Large", new BMessage('larg'), 'L'));
    sizes->ItemAt(1)->SetMarked(true);
    BMenuField* size = new BMenuField(BRect(10, 110, 179, 129), "size", "Size:", sizes);
    box->AddChild(wrap);
    box->AddChild(volume);
    box->AddChild(size);
    top->AddChild(box);
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, box, "a box with a text label");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, static_cast<BControl*>(wrap),
                      "a check box, through the control inspector");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, volume, "a slider");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, size, "a menu field");
    WISP_TRACE_OBJECT(kObjectCategory, kObjectEvent, sizes->ItemAt(1), "the marked menu item");
    window->Quit();  // with the lock held: deletes the window and its views
}

}  // namespace demo
