// Object traces of the interface kit: a window with a small view tree, one of its views and a
// rectangle. What a view dump shows is chosen by the viewer (wisp-view --view-mask).
#include <Rect.h>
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
    window->Quit();  // with the lock held: deletes the window and its views
}

}  // namespace demo
