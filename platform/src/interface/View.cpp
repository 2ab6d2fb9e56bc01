// BView: the view tree, the coordinate systems and the drawing state.
#include <View.h>
#include <Window.h>
#include <string.h>

namespace {

constexpr rgb_color kBlack = {0, 0, 0, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};

// How far an edge moves when its parent's extent changes by delta: edges that follow the
// left or top stay, those that follow the right or bottom move with it, centred ones half.
float EdgeOffset(uint32 rule, float delta) {
    // These are the values of one four-bit field of a resizing mode, as FollowParentResize unpacks
    // it. For a delta of 20 the right and bottom rules give 20, the centred one 10 and others 0.
    constexpr uint32 kFollowsBottom = 3, kFollowsRight = 4, kFollowsCenter = 5;
    switch (rule) {
        case kFollowsBottom:
        case kFollowsRight:
            return delta;
        case kFollowsCenter:
            return delta / 2;
        default:
            return 0;
    }
}

}  // namespace

// A new view stands alone, without parent or window, and is not hidden: fHideLevel counts Hide
// calls, so 0 means shown.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name),
      fWindow(NULL),
      fParent(NULL),
      fFirstChild(NULL),
      fNextSibling(NULL),
      fPreviousSibling(NULL),
      fIsTopView(false),
      fFrame(frame),
      fScroll(0, 0),
      fResizingMode(resizingMode),
      fFlags(flags),
      fEventMask(0),
      fEventOptions(0),
      fDrawingMode(B_OP_COPY),
      fCapMode(B_BUTT_CAP),
      fJoinMode(B_MITER_JOIN),
      fMiterLimit(B_DEFAULT_MITER_LIMIT),
      fHighColor(kBlack),
      fLowColor(kWhite),
      fViewColor(kWhite),
      fPenSize(1),
      fPenLocation(0, 0),
      fOrigin(0, 0),
      fFont(be_plain_font),
      fHideLevel(0) {}

// A view owns its children and deletes them with itself. By this point the derived part is gone,
// so hooks called on this view reach BView's own empty versions.
BView::~BView() {
    // Normally the owner has removed the view already; a view deleted in place leaves first.
    if (fParent != NULL) fParent->RemoveChild(this);
    // RemoveChild moves fFirstChild on, which ends the loop, and clears the child's parent, so the
    // child's destructor does not call back into this view.
    while (fFirstChild != NULL) {
        BView* child = fFirstChild;
        RemoveChild(child);
        delete child;
    }
    // A view without a parent can still have a window if it was attached by MakeTopView.
    if (fWindow != NULL) Detach();
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::KeyDown(const char*, int32) {}

// A view counts as its own ancestor, which lets AddChild refuse to add a view to itself with the
// same test that prevents cycles.
bool BView::IsAncestorOf(const BView* view) const {
    for (const BView* v = view; v != NULL; v = v->fParent)
        if (v == this) return true;
    return false;
}

// Does nothing if the child already has a parent, is a top view or contains this view, or if
// before is not a child of this view. A view must therefore be removed from its old parent before
// it can be added elsewhere.
void BView::AddChild(BView* child, BView* before) {
    if (child == NULL || child->fParent != NULL || child->fIsTopView || child->IsAncestorOf(this))
        return;
    if (before != NULL && before->fParent != this) return;

    child->fParent = this;
    // Inserting before a sibling mends up to four links; when before was the first child,
    // fFirstChild takes the place of the previous sibling's link.
    if (before != NULL) {
        child->fNextSibling = before;
        child->fPreviousSibling = before->fPreviousSibling;
        if (before->fPreviousSibling != NULL)
            before->fPreviousSibling->fNextSibling = child;
        else
            fFirstChild = child;
        before->fPreviousSibling = child;
    } else {
        // There is no pointer to the last child, so appending walks the whole list.
        BView* last = fFirstChild;
        while (last != NULL && last->fNextSibling != NULL) last = last->fNextSibling;
        child->fPreviousSibling = last;
        child->fNextSibling = NULL;
        if (last != NULL)
            last->fNextSibling = child;
        else
            fFirstChild = child;
    }

    // The child is linked in first, so its hooks already find their parent and siblings. The whole
    // subtree is attached before the first AllAttached call.
    if (fWindow != NULL) {
        child->Attach(fWindow);
        child->CallAllAttached();
        child->Invalidate();
    }
}

// Unlinks the child without deleting it; the caller owns it afterwards. Returns false if the view
// is not a direct child of this one.
bool BView::RemoveChild(BView* child) {
    if (child == NULL || child->fParent != this) return false;
    // The hooks and Detach run while the child is still linked, so DetachedFromWindow and
    // AllDetached can still reach the parent and the window.
    if (child->fWindow != NULL) {
        Invalidate();
        child->CallAllDetached();
        child->Detach();
    }
    if (child->fPreviousSibling != NULL)
        child->fPreviousSibling->fNextSibling = child->fNextSibling;
    else
        fFirstChild = child->fNextSibling;
    if (child->fNextSibling != NULL)
        child->fNextSibling->fPreviousSibling = child->fPreviousSibling;
    // AddChild accepts just views without a parent, so clearing the links makes the child ready to
    // be added again.
    child->fParent = child->fNextSibling = child->fPreviousSibling = NULL;
    return true;
}

bool BView::RemoveSelf() { return fParent != NULL && fParent->RemoveChild(this); }

int32 BView::CountChildren() const {
    int32 count = 0;
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling) count++;
    return count;
}

// Walks the sibling list, so the cost grows with the index. Gives NULL for a negative index or one
// past the last child.
BView* BView::ChildAt(int32 index) const {
    if (index < 0) return NULL;
    BView* child = fFirstChild;
    while (child != NULL && index-- > 0) child = child->fNextSibling;
    return child;
}

// The window's top view is an internal container and is hidden from callers: a view added directly
// to a window reports no parent.
BView* BView::Parent() const { return fParent != NULL && !fParent->fIsTopView ? fParent : NULL; }

// Searches depth first, starting with this view. Among views of the same name, the first one met
// in child order wins.
BView* BView::FindView(const char* name) const {
    if (name == NULL) return NULL;
    if (Name() != NULL && strcmp(Name(), name) == 0) return const_cast<BView*>(this);
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling) {
        if (BView* found = child->FindView(name)) return found;
    }
    return NULL;
}

void BView::MakeTopView(BWindow* window) {
    fIsTopView = true;
    Attach(window);
}

// Top-down: the view joins the window's handlers and hears of it before its children do.
void BView::Attach(BWindow* window) {
    // Set before the hook runs, so that AttachedToWindow can already use the window.
    fWindow = window;
    window->AddHandler(this);
    AttachedToWindow();
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->Attach(window);
}

// Bottom-up, the reverse of Attach: when a view's AllAttached runs, its children have had theirs.
void BView::CallAllAttached() {
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->CallAllAttached();
    AllAttached();
}

// DetachedFromWindow comes to a view before its children, AllDetached after them.
void BView::CallAllDetached() {
    DetachedFromWindow();
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->CallAllDetached();
    AllDetached();
}

// Children leave first. ViewDetached lets the window drop the focus if this view held it, and
// fWindow is cleared last because both calls before it need the pointer.
void BView::Detach() {
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling) child->Detach();
    fWindow->ViewDetached(this);
    fWindow->RemoveHandler(this);
    fWindow = NULL;
}

// The view's own coordinates start at the scroll position. A frame of (10, 10, 110, 60) scrolled
// to (0, 30) has the bounds (0, 30, 100, 80).
BRect BView::Bounds() const {
    return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}

// The parent is invalidated because the area left behind belongs to it. Children need no change,
// as their frames are relative to this view.
void BView::MoveBy(float dx, float dy) {
    if (dx == 0 && dy == 0) return;
    if (fParent != NULL) fParent->Invalidate();
    fFrame.OffsetBy(dx, dy);
    if (fFlags & B_FRAME_EVENTS) FrameMoved(fFrame.LeftTop());
}

void BView::MoveTo(BPoint where) { MoveBy(where.x - fFrame.left, where.y - fFrame.top); }

void BView::ResizeBy(float dx, float dy) {
    if (dx == 0 && dy == 0) return;
    fFrame.right += dx;
    fFrame.bottom += dy;
    // The children are adjusted before FrameResized is called, so the hook sees the finished
    // layout. Each child that changes size passes the change on to its own children.
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->FollowParentResize(dx, dy);
    Invalidate();
    if (fFlags & B_FRAME_EVENTS) FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ResizeTo(float width, float height) {
    ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

// The mode packs one rule for each edge in four bits, from the top: top, left, bottom, right. With
// dx 20, a left edge that stays and a right edge that follows give a move of 0 and a growth of 20;
// two edges following the right give a move of 20 and no growth.
void BView::FollowParentResize(float dx, float dy) {
    uint32 top = (fResizingMode >> 12) & 0xF, left = (fResizingMode >> 8) & 0xF;
    uint32 bottom = (fResizingMode >> 4) & 0xF, right = fResizingMode & 0xF;
    float moveLeft = EdgeOffset(left, dx), moveRight = EdgeOffset(right, dx);
    float moveTop = EdgeOffset(top, dy), moveBottom = EdgeOffset(bottom, dy);
    MoveBy(moveLeft, moveTop);
    ResizeBy(moveRight - moveLeft, moveBottom - moveTop);
}

void BView::ScrollBy(float dx, float dy) { ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy)); }

// Scrolling changes just fScroll: the frame stays put while Bounds and the conversions shift.
void BView::ScrollTo(BPoint where) {
    if (where == fScroll) return;
    fScroll = where;
    Invalidate();
}

// Removes the scroll and adds the frame's position. With a frame at (10, 10) and a scroll of (0,
// 30), the point (5, 40) becomes (15, 20); ConvertFromParent turns it back.
BPoint BView::ConvertToParent(BPoint point) const {
    return BPoint(point.x - fScroll.x + fFrame.left, point.y - fScroll.y + fFrame.top);
}

BPoint BView::ConvertFromParent(BPoint point) const {
    return BPoint(point.x - fFrame.left + fScroll.x, point.y - fFrame.top + fScroll.y);
}

// The conversion is a pure shift, so converting two corners is enough and the size is kept.
BRect BView::ConvertToParent(BRect rect) const {
    return BRect(ConvertToParent(rect.LeftTop()), ConvertToParent(rect.RightBottom()));
}

BRect BView::ConvertFromParent(BRect rect) const {
    return BRect(ConvertFromParent(rect.LeftTop()), ConvertFromParent(rect.RightBottom()));
}

// Climbs to the root, one conversion per level, and there adds the window's position. In a tree
// without a window the result is relative to whatever space the root's frame lies in.
BPoint BView::ConvertToScreen(BPoint point) const {
    point = ConvertToParent(point);
    if (fParent != NULL) return fParent->ConvertToScreen(point);
    if (fWindow != NULL) point += fWindow->Frame().LeftTop();
    return point;
}

// Undoes ConvertToScreen in the opposite order: the recursion takes off the window's position
// first, then each view's offset on the way back down.
BPoint BView::ConvertFromScreen(BPoint point) const {
    if (fParent != NULL)
        point = fParent->ConvertFromScreen(point);
    else if (fWindow != NULL)
        point -= fWindow->Frame().LeftTop();
    return ConvertFromParent(point);
}

BRect BView::ConvertToScreen(BRect rect) const {
    return BRect(ConvertToScreen(rect.LeftTop()), ConvertToScreen(rect.RightBottom()));
}

BRect BView::ConvertFromScreen(BRect rect) const {
    return BRect(ConvertFromScreen(rect.LeftTop()), ConvertFromScreen(rect.RightBottom()));
}

// By default a view prefers the size it has, so ResizeToPreferred changes nothing unless a
// subclass answers otherwise.
void BView::GetPreferredSize(float* width, float* height) {
    if (width != NULL) *width = fFrame.Width();
    if (height != NULL) *height = fFrame.Height();
}

void BView::ResizeToPreferred() {
    // Starting from the current size keeps a dimension that an override leaves unset.
    float width = fFrame.Width(), height = fFrame.Height();
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::SetFlags(uint32 flags) { fFlags = flags; }

// The new mode takes effect at the next resize of the parent; nothing moves now.
void BView::SetResizingMode(uint32 mode) { fResizingMode = mode; }

status_t BView::SetEventMask(uint32 mask, uint32 options) {
    fEventMask = mask;
    fEventOptions = options;
    return B_OK;
}

void BView::SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }

void BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit) {
    fCapMode = lineCap;
    fJoinMode = lineJoin;
    fMiterLimit = miterLimit;
}

void BView::SetHighColor(rgb_color color) { fHighColor = color; }

void BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha) {
    SetHighColor(rgb_color{red, green, blue, alpha});
}

void BView::SetLowColor(rgb_color color) { fLowColor = color; }

void BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha) {
    SetLowColor(rgb_color{red, green, blue, alpha});
}

// Asks for a redraw, unlike the high and low colours, which are just stored.
void BView::SetViewColor(rgb_color color) {
    fViewColor = color;
    Invalidate();
}

void BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha) {
    SetViewColor(rgb_color{red, green, blue, alpha});
}

void BView::SetPenSize(float size) { fPenSize = size; }

void BView::MovePenTo(BPoint where) { fPenLocation = where; }

void BView::MovePenBy(float dx, float dy) { fPenLocation += BPoint(dx, dy); }

void BView::SetOrigin(BPoint origin) { fOrigin = origin; }

// B_FONT_ALL copies the font whole; another mask copies the attributes it names and keeps the rest
// of the current font. A NULL font changes nothing.
void BView::SetFont(const BFont* font, uint32 mask) {
    if (font == NULL) return;
    if (mask == B_FONT_ALL) {
        fFont = *font;
        return;
    }
    if (mask & B_FONT_FAMILY_AND_STYLE) fFont.SetFamilyAndStyle(font->FamilyAndStyle());
    if (mask & B_FONT_SIZE) fFont.SetSize(font->Size());
    if (mask & B_FONT_SHEAR) fFont.SetShear(font->Shear());
    if (mask & B_FONT_ROTATION) fFont.SetRotation(font->Rotation());
    if (mask & B_FONT_SPACING) fFont.SetSpacing(font->Spacing());
    if (mask & B_FONT_ENCODING) fFont.SetEncoding(font->Encoding());
    if (mask & B_FONT_FACE) fFont.SetFace(font->Face());
    if (mask & B_FONT_FLAGS) fFont.SetFlags(font->Flags());
}

void BView::GetFont(BFont* font) const {
    if (font != NULL) *font = fFont;
}

void BView::SetFontSize(float size) { fFont.SetSize(size); }

void BView::GetFontHeight(font_height* height) const { fFont.GetHeight(height); }

float BView::StringWidth(const char* text) const { return fFont.StringWidth(text); }

float BView::StringWidth(const char* text, int32 length) const {
    return fFont.StringWidth(text, length);
}

void BView::MakeFocus(bool focus) {
    if (fWindow == NULL) return;
    BView* current = fWindow->CurrentFocus();
    if (focus) {
        if (current == this) return;
        // The new focus is set before the old view is told, so that its MakeFocus(false) finds
        // another view in focus and does not reset it to NULL.
        fWindow->SetFocus(this);
        if (current != NULL) current->MakeFocus(false);
    } else if (current == this) {
        fWindow->SetFocus(NULL);
    }
}

bool BView::IsFocus() const { return fWindow != NULL && fWindow->CurrentFocus() == this; }

// Hide calls nest, and just the first one changes what is seen. The parent is invalidated because
// it must repaint the uncovered area.
void BView::Hide() {
    if (fHideLevel++ == 0 && fParent != NULL) fParent->Invalidate();
}

void BView::Show() {
    // A view hidden twice needs two Show calls. A Show without a matching Hide is ignored, so the
    // level does not fall below 0.
    if (fHideLevel > 0 && --fHideLevel == 0) Invalidate();
}

bool BView::IsHidden() const { return IsHidden(NULL); }

// A hidden ancestor hides the view. The walk stops short of lookingFrom, whose own state is not
// counted; with NULL it goes to the root and then asks the window as well. Offscreen windows are
// exempt, since they start hidden and would make each of their views seem hidden.
bool BView::IsHidden(const BView* lookingFrom) const {
    for (const BView* view = this; view != NULL && view != lookingFrom; view = view->fParent)
        if (view->fHideLevel > 0) return true;
    if (lookingFrom == NULL && fWindow != NULL && !fWindow->fOffscreen) return fWindow->IsHidden();
    return false;
}

// The rectangle is ignored: the request covers the window as a whole.
void BView::Invalidate(BRect) { Invalidate(); }

void BView::Invalidate() {
    if (fWindow != NULL) fWindow->Invalidated();
}

// A hidden view takes its whole subtree out of the drawing, while a view without B_WILL_DRAW skips
// just its own Draw. Parents draw before children, so children appear on top, and each child gets
// its full bounds in its own coordinates.
void BView::DrawTree(BRect updateRect) {
    if (fHideLevel > 0) return;
    if (fFlags & B_WILL_DRAW) Draw(updateRect);
    for (BView* child = fFirstChild; child != NULL; child = child->fNextSibling)
        child->DrawTree(child->Bounds());
}
