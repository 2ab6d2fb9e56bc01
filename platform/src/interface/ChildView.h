// Views that keep a pointer to one of their children (a box's label view, a tab view's
// container) check it against the children before use: a child that the application has
// taken out, and perhaps deleted, is then no longer handed out.
#ifndef WISP_PLATFORM_CHILD_VIEW_H
#define WISP_PLATFORM_CHILD_VIEW_H

#include <View.h>

// child when it is still one of parent's children, otherwise NULL. child is only compared,
// never followed, so a deleted one does no harm.
inline BView* StillChildOf(const BView* parent, BView* child) {
    if (child == NULL) return NULL;
    for (BView* view = parent->ChildAt(0); view != NULL; view = view->NextSibling())
        if (view == child) return child;
    return NULL;
}

#endif  // WISP_PLATFORM_CHILD_VIEW_H
