// BDragger: the small handle by which the user drags a view out of its window as a
// replicant. Whether draggers are drawn is one setting for the whole system (here: for the
// process), shown or hidden with ShowAllDraggers and HideAllDraggers.
#ifndef _DRAGGER_H
#define _DRAGGER_H

#include <View.h>

class BDragger : public BView {
public:
    // target is the view the dragger drags: the dragger's parent, its child or its sibling.
    // The dragger keeps the pointer and never follows it on its own.
    BDragger(BRect frame, BView* target, uint32 resizingMode = B_FOLLOW_NONE,
             uint32 flags = B_WILL_DRAW);
    virtual ~BDragger();

    static status_t ShowAllDraggers();
    static status_t HideAllDraggers();
    // True until HideAllDraggers is called.
    static bool AreDraggersDrawn();

    BView* Target() const { return fTarget; }

private:
    BView* fTarget;
};

#endif  // _DRAGGER_H
