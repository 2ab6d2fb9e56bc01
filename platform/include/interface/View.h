// BView: a rectangle of a window with its own coordinate system and drawing state, a node of
// the window's view tree. There is no display server: a view keeps its state in memory, and
// drawing happens only when the window's update calls the views' Draw() hooks.
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <GraphicsEnums.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BWindow;

// Resizing modes: how a view follows when its parent is resized. Four nibbles from the top:
// the rule of the top, left, bottom and right edge.
enum {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x0202,
    B_FOLLOW_RIGHT = 0x0404,
    B_FOLLOW_LEFT_RIGHT = 0x0204,
    B_FOLLOW_H_CENTER = 0x0505,
    B_FOLLOW_TOP = 0x1010,
    B_FOLLOW_BOTTOM = 0x3030,
    B_FOLLOW_TOP_BOTTOM = 0x1030,
    B_FOLLOW_V_CENTER = 0x5050,
    B_FOLLOW_ALL_SIDES = 0x1234,
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES
};

// View flags.
enum {
    B_FULL_UPDATE_ON_RESIZE = 0x80000000,
    B_WILL_DRAW = 0x20000000,
    B_PULSE_NEEDED = 0x10000000,
    B_NAVIGABLE_JUMP = 0x08000000,
    B_FRAME_EVENTS = 0x04000000,
    B_NAVIGABLE = 0x02000000,
    B_SUBPIXEL_PRECISE = 0x01000000,
    B_DRAW_ON_CHILDREN = 0x00800000,
    B_INPUT_METHOD_AWARE = 0x00400000
};

// Event masks and their options (SetEventMask).
enum { B_POINTER_EVENTS = 0x00000001, B_KEYBOARD_EVENTS = 0x00000002 };
enum {
    B_LOCK_WINDOW_FOCUS = 0x00000001,
    B_SUSPEND_VIEW_FOCUS = 0x00000002,
    B_NO_POINTER_HISTORY = 0x00000004
};

#ifndef B_DEFAULT_MITER_LIMIT
#define B_DEFAULT_MITER_LIMIT 10.0F
#endif

class BView : public BHandler {
public:
    // A new view belongs to no window: black on white, pen size 1 at (0, 0), B_OP_COPY,
    // butt caps, miter joins with the default limit, the plain font.
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // Leaves its parent and deletes its children.
    virtual ~BView();

    // Hooks. Attaching and detaching come top-down for every view of a subtree; AllAttached
    // and AllDetached come bottom-up once the whole subtree is done.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void Draw(BRect updateRect);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void KeyDown(const char* bytes, int32 numBytes);

    // The tree. A child that already has a parent, the view itself or one of its ancestors is
    // not taken. before, when given, must be a child of this view: the new child goes in front
    // of it; otherwise it is appended.
    void AddChild(BView* child, BView* before = NULL);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* NextSibling() const { return fNextSibling; }
    BView* PreviousSibling() const { return fPreviousSibling; }
    // NULL for a view at the top of a window or bitmap, and for a view with no parent.
    BView* Parent() const;
    BWindow* Window() const { return fWindow; }
    // This view or the first of its descendants (depth first) with the name.
    BView* FindView(const char* name) const;

    // The frame in the parent's coordinates; the bounds in the view's own, whose left top is
    // the scrolling position.
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    // Children follow by their resizing modes. FrameMoved and FrameResized are called for
    // views with B_FRAME_EVENTS.
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ScrollBy(float dx, float dy);
    void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }

    BPoint ConvertToParent(BPoint point) const;
    BPoint ConvertFromParent(BPoint point) const;
    BRect ConvertToParent(BRect rect) const;
    BRect ConvertFromParent(BRect rect) const;
    // Through every parent and the window's frame; without a window, the top view's frame.
    BPoint ConvertToScreen(BPoint point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // The default is the view's current size.
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();

    virtual void SetFlags(uint32 flags);
    uint32 Flags() const { return fFlags; }
    virtual void SetResizingMode(uint32 mode);
    uint32 ResizingMode() const { return fResizingMode; }
    status_t SetEventMask(uint32 mask, uint32 options = 0);
    uint32 EventMask() const { return fEventMask; }

    virtual void SetDrawingMode(drawing_mode mode);
    drawing_mode DrawingMode() const { return fDrawingMode; }
    void SetLineMode(cap_mode lineCap, join_mode lineJoin,
                     float miterLimit = B_DEFAULT_MITER_LIMIT);
    cap_mode LineCapMode() const { return fCapMode; }
    join_mode LineJoinMode() const { return fJoinMode; }
    float LineMiterLimit() const { return fMiterLimit; }
    virtual void SetHighColor(rgb_color color);
    void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color HighColor() const { return fHighColor; }
    virtual void SetLowColor(rgb_color color);
    void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color LowColor() const { return fLowColor; }
    virtual void SetViewColor(rgb_color color);
    void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
    rgb_color ViewColor() const { return fViewColor; }
    virtual void SetPenSize(float size);
    float PenSize() const { return fPenSize; }
    void MovePenTo(BPoint where);
    void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
    void MovePenBy(float dx, float dy);
    BPoint PenLocation() const { return fPenLocation; }
    void SetOrigin(BPoint origin);
    void SetOrigin(float x, float y) { SetOrigin(BPoint(x, y)); }
    BPoint Origin() const { return fOrigin; }

    // Takes the properties of font that mask names (B_FONT_ALL: all of them).
    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    void GetFontHeight(font_height* height) const;
    float StringWidth(const char* text) const;
    float StringWidth(const char* text, int32 length) const;

    // Focus belongs to one view of a window; without a window a view cannot take it.
    virtual void MakeFocus(bool focus = true);
    bool IsFocus() const;
    // Hide and Show nest: a view hidden twice needs two Show calls. A view is hidden also
    // when an ancestor or its window is.
    virtual void Hide();
    virtual void Show();
    bool IsHidden() const;
    bool IsHidden(const BView* lookingFrom) const;
    // There is no printing in this layer: always false.
    bool IsPrinting() const { return false; }

    // Marks the window as needing an update; its UpdateIfNeeded() then calls Draw().
    void Invalidate(BRect rect);
    void Invalidate();

private:
    friend class BWindow;
    friend class BBitmap;

    BView(const BView&) = delete;
    BView& operator=(const BView&) = delete;

    // The root of a window's tree, which the window's own calls go through and Parent()
    // never shows.
    void MakeTopView(BWindow* window);
    bool IsAncestorOf(const BView* view) const;
    void Attach(BWindow* window);
    void Detach();
    void CallAllAttached();
    void CallAllDetached();
    // Applies the resizing mode after the parent changed its size by (dx, dy).
    void FollowParentResize(float dx, float dy);
    void DrawTree(BRect updateRect);

    BWindow* fWindow;
    BView* fParent;
    BView* fFirstChild;
    BView* fNextSibling;
    BView* fPreviousSibling;
    bool fIsTopView;

    BRect fFrame;
    BPoint fScroll;
    uint32 fResizingMode;
    uint32 fFlags;
    uint32 fEventMask;
    uint32 fEventOptions;

    drawing_mode fDrawingMode;
    cap_mode fCapMode;
    join_mode fJoinMode;
    float fMiterLimit;
    rgb_color fHighColor;
    rgb_color fLowColor;
    rgb_color fViewColor;
    float fPenSize;
    BPoint fPenLocation;
    BPoint fOrigin;
    BFont fFont;
    int32 fHideLevel;
};

#endif  // _VIEW_H
