// BWindow: a looper with a frame on the screen, a title, a look and a feel, and a tree of
// views. There is no display server: a window keeps its state in memory, and the screen's
// stacking is reduced to which window is in front and which one is active.
//
// Life of a window, as on the platform: created with new, it comes out of the constructor
// hidden and locked by the creating thread. The first Show() starts its thread (Run) and
// releases that lock. Quit(), called with the lock held, deletes it.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <InterfaceDefs.h>
#include <InterfaceEnums.h>
#include <List.h>
#include <Looper.h>
#include <Rect.h>
#include <StorageDefs.h>
#include <View.h>

class BView;

// Window flags.
enum {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_AVOID_FRONT = 0x00000080,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_OUTLINE_RESIZE = 0x00001000,
    B_AVOID_FOCUS = 0x00002000,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000
};

// Workspaces: a bit per workspace. The current workspace is workspace 0.
#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

class BWindow : public BLooper {
public:
    // The type stands for a look and a feel (B_UNTYPED_WINDOW: titled and normal).
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspaces = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspaces = B_CURRENT_WORKSPACE);
    // Deletes the views; leaves the application's window list.
    virtual ~BWindow();

    // Hides the window, then quits the looper (which deletes the window).
    virtual void Quit();
    // The default agrees; with B_QUIT_ON_WINDOW_CLOSE it also asks the application to quit.
    virtual bool QuitRequested();

    virtual void WindowActivated(bool active);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void Minimize(bool minimize);

    // The top-level views.
    void AddChild(BView* child, BView* before = NULL);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    BView* CurrentFocus() const { return fFocus; }

    // The frame in screen coordinates; the bounds are the frame at (0, 0).
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    // Held within the size limits; the views follow by their resizing modes.
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    // The window is resized into the new limits at once. The defaults are 0 to 32768.
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;

    const char* Title() const { return fTitle; }
    void SetTitle(const char* title);
    // Values that the platform does not name are refused with B_BAD_VALUE.
    window_look Look() const { return fLook; }
    status_t SetLook(window_look look);
    window_feel Feel() const { return fFeel; }
    status_t SetFeel(window_feel feel);
    // B_UNTYPED_WINDOW when the look and feel match no type.
    window_type Type() const;
    status_t SetType(window_type type);
    uint32 Flags() const { return fFlags; }
    status_t SetFlags(uint32 flags);
    // B_CURRENT_WORKSPACE (0) is stored as the bit of the current workspace, workspace 0.
    uint32 Workspaces() const { return fWorkspaces; }
    void SetWorkspaces(uint32 workspaces);
    bigtime_t PulseRate() const { return fPulseRate; }
    void SetPulseRate(bigtime_t rate);

    // Show and Hide nest like a view's. A shown window comes to the front and becomes the
    // active window unless its flags say B_AVOID_FRONT or B_AVOID_FOCUS.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    bool IsMinimized() const { return fMinimized; }
    // Activating a hidden or minimized window does nothing.
    void Activate(bool active = true);
    bool IsActive() const;
    bool IsFront() const;
    bool IsFloating() const;
    bool IsModal() const;

    // True after a view was invalidated, until UpdateIfNeeded() has drawn the views.
    bool NeedsUpdate() const { return fNeedsUpdate; }
    void UpdateIfNeeded();

private:
    friend class BView;
    friend class BBitmap;

    struct OffscreenTag {};
    // The window behind a bitmap that accepts views: never shown, not one of the
    // application's windows.
    BWindow(BRect bounds, OffscreenTag);

    void InitWindow(BRect frame, const char* title, window_look look, window_feel feel,
                    uint32 flags, uint32 workspaces, bool offscreen);
    void SetFocus(BView* view) { fFocus = view; }
    void ViewDetached(BView* view);
    // A hidden window has nothing to update; Show() marks the whole window.
    void Invalidated() {
        if (!IsHidden()) fNeedsUpdate = true;
    }

    BView* fTopView;
    BView* fFocus;
    BRect fFrame;
    char* fTitle;
    window_look fLook;
    window_feel fFeel;
    uint32 fFlags;
    uint32 fWorkspaces;
    bigtime_t fPulseRate;
    float fMinWidth, fMaxWidth, fMinHeight, fMaxHeight;
    int32 fShowLevel;
    bool fMinimized;
    bool fNeedsUpdate;
    bool fOffscreen;
};

#endif  // _WINDOW_H
