// BWindow: frame, title, look and feel, flags, the view tree and the front and active
// window of the process.
#include <AppDefs.h>
#include <Application.h>
#include <View.h>
#include <Window.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

namespace {

struct TypeParts {
    window_type type;
    window_look look;
    window_feel feel;
};

// A type stands for a look and a feel; Type() looks the pair up here (the first match).
constexpr TypeParts kTypes[] = {
    {B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
    {B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
    {B_MODAL_WINDOW, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL},
    {B_FLOATING_WINDOW, B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL},
    {B_BORDERED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
    {B_UNTYPED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
};

// The values that the constructor and SetLook accept. B_NO_BORDER_WINDOW_LOOK has no entry in
// kTypes, so it can be set as a look but not through a type.
constexpr window_look kLooks[] = {B_TITLED_WINDOW_LOOK,   B_DOCUMENT_WINDOW_LOOK,
                                  B_MODAL_WINDOW_LOOK,    B_FLOATING_WINDOW_LOOK,
                                  B_BORDERED_WINDOW_LOOK, B_NO_BORDER_WINDOW_LOOK};

constexpr window_feel kFeels[] = {B_NORMAL_WINDOW_FEEL,       B_MODAL_APP_WINDOW_FEEL,
                                  B_MODAL_SUBSET_WINDOW_FEEL, B_MODAL_ALL_WINDOW_FEEL,
                                  B_FLOATING_APP_WINDOW_FEEL, B_FLOATING_SUBSET_WINDOW_FEEL,
                                  B_FLOATING_ALL_WINDOW_FEEL};

// Taking the array by reference lets the compiler deduce N, so the tables can grow without a
// separate count.
template <typename T, size_t N>
bool IsOneOf(T value, const T (&values)[N]) {
    for (T known : values)
        if (known == value) return true;
    return false;
}

const TypeParts* FindType(window_type type) {
    for (const TypeParts& parts : kTypes)
        if (parts.type == type) return &parts;
    return NULL;
}

constexpr float kDefaultMaxSize = 32768;
// bigtime_t counts microseconds, so this is half a second.
constexpr bigtime_t kDefaultPulseRate = 500000;

// The screen's stacking, reduced to the front window and the active window of the process.
std::mutex sStackingMutex;
// Both pointers are guarded by sStackingMutex and own nothing. A window that is hidden, minimized
// or destroyed must take itself out of them.
BWindow* sFrontWindow = NULL;
BWindow* sActiveWindow = NULL;

float Clamp(float value, float low, float high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

// An unknown type falls back to B_UNTYPED_WINDOW, which is in kTypes, so parts is not NULL when it
// is used.
BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspaces)
    : BLooper(title) {
    const TypeParts* parts = FindType(type);
    if (parts == NULL) parts = FindType(B_UNTYPED_WINDOW);
    InitWindow(frame, title, parts->look, parts->feel, flags, workspaces, false);
}

// Look and feel are checked separately, so one bad value does not discard the other.
BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspaces)
    : BLooper(title) {
    InitWindow(frame, title, IsOneOf(look, kLooks) ? look : B_TITLED_WINDOW_LOOK,
               IsOneOf(feel, kFeels) ? feel : B_NORMAL_WINDOW_FEEL, flags, workspaces, false);
}

// An offscreen window is not added to the application, and Show neither activates it nor starts
// its thread.
BWindow::BWindow(BRect bounds, OffscreenTag) : BLooper("offscreen") {
    InitWindow(bounds, "offscreen", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0,
               B_CURRENT_WORKSPACE, true);
}

void BWindow::InitWindow(BRect frame, const char* title, window_look look, window_feel feel,
                         uint32 flags, uint32 workspaces, bool offscreen) {
    fFocus = NULL;
    fFrame = frame;
    // The window owns this copy, and a NULL title becomes an empty string, so fTitle can be read
    // without a test for a missing title.
    fTitle = strdup(title != NULL ? title : "");
    fLook = look;
    fFeel = feel;
    fFlags = flags;
    fWorkspaces = 0;
    SetWorkspaces(workspaces);
    fPulseRate = kDefaultPulseRate;
    fMinWidth = fMinHeight = 0;
    fMaxWidth = fMaxHeight = kDefaultMaxSize;
    // A level above 0 means hidden, so a new window needs one Show to appear.
    fShowLevel = 1;
    fMinimized = false;
    fNeedsUpdate = false;
    fOffscreen = offscreen;
    // fFrame must be set by now because Bounds() reads it, and MakeTopView calls back into this
    // window.
    fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL, B_WILL_DRAW);
    fTopView->MakeTopView(this);
    // Done last, so the application gets to see a window that is fully set up.
    if (!fOffscreen && be_app != NULL) be_app->AddWindow(this);
}

BWindow::~BWindow() {
    {
        // Taken out of the shared pointers first, so that no other window finds a pointer to one
        // being destroyed.
        std::lock_guard<std::mutex> guard(sStackingMutex);
        if (sFrontWindow == this) sFrontWindow = NULL;
        if (sActiveWindow == this) sActiveWindow = NULL;
    }
    if (!fOffscreen && be_app != NULL) be_app->RemoveWindow(this);
    // The views go while the window is still whole, so that their hooks see it.
    while (BView* child = fTopView->ChildAt(0)) {
        fTopView->RemoveChild(child);
        delete child;
    }
    // Detach calls ViewDetached and RemoveHandler on this window. It also clears the view's window
    // pointer, so the destructor below does not detach a second time.
    fTopView->Detach();
    delete fTopView;
    free(fTitle);
}

// Repeated Show calls can leave the level below 0, where one Hide would not be enough. Setting it
// to 0 makes the next Hide reach 1 and really hide the window.
void BWindow::Quit() {
    if (!IsHidden()) {
        fShowLevel = 0;
        Hide();
    }
    BLooper::Quit();
}

// Agrees to close in each case; with B_QUIT_ON_WINDOW_CLOSE the application is asked to quit as
// well.
bool BWindow::QuitRequested() {
    if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) && be_app != NULL) be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

void BWindow::WindowActivated(bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}

void BWindow::Minimize(bool minimize) {
    if (minimize == fMinimized) return;
    fMinimized = minimize;
    if (minimize) {
        // Called before the lock is taken: Activate locks the same std::mutex, which must not be
        // locked twice by one thread. Restoring a window clears the flag but does not activate it.
        Activate(false);
        std::lock_guard<std::mutex> guard(sStackingMutex);
        if (sFrontWindow == this) sFrontWindow = NULL;
    }
}

// The window's children are really those of the top view, which does the linking and attaching.
void BWindow::AddChild(BView* child, BView* before) { fTopView->AddChild(child, before); }

bool BWindow::RemoveChild(BView* child) { return fTopView->RemoveChild(child); }

int32 BWindow::CountChildren() const { return fTopView->CountChildren(); }

BView* BWindow::ChildAt(int32 index) const { return fTopView->ChildAt(index); }

// Starts at the children, so the top view's internal name cannot be found from outside.
BView* BWindow::FindView(const char* name) const {
    for (BView* child = fTopView->ChildAt(0); child != NULL; child = child->NextSibling()) {
        if (BView* found = child->FindView(name)) return found;
    }
    return NULL;
}

BRect BWindow::Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }

// The views are not told, because their frames are relative to the window; screen positions are
// worked out from fFrame when asked for.
void BWindow::MoveBy(float dx, float dy) {
    if (dx == 0 && dy == 0) return;
    fFrame.OffsetBy(dx, dy);
    FrameMoved(fFrame.LeftTop());
}

void BWindow::MoveTo(BPoint where) { MoveBy(where.x - fFrame.left, where.y - fFrame.top); }

void BWindow::ResizeBy(float dx, float dy) { ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy); }

// The size is clamped before the difference is taken, so the views grow by the real change. At
// width 200 with a maximum of 300, asking for 400 gives 300 and a dx of 100. The views are laid
// out before FrameResized is called.
void BWindow::ResizeTo(float width, float height) {
    width = Clamp(width, fMinWidth, fMaxWidth);
    height = Clamp(height, fMinHeight, fMaxHeight);
    float dx = width - fFrame.Width(), dy = height - fFrame.Height();
    if (dx == 0 && dy == 0) return;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    fTopView->ResizeBy(dx, dy);
    FrameResized(width, height);
}

// The minimum wins in a conflict: a minimum of 200 with a maximum of 100 makes both 200. The
// closing ResizeTo with the current size brings the window within the new limits.
void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) {
    if (maxWidth < minWidth) maxWidth = minWidth;
    if (maxHeight < minHeight) maxHeight = minHeight;
    fMinWidth = minWidth;
    fMaxWidth = maxWidth;
    fMinHeight = minHeight;
    fMaxHeight = maxHeight;
    ResizeTo(fFrame.Width(), fFrame.Height());
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const {
    if (minWidth != NULL) *minWidth = fMinWidth;
    if (maxWidth != NULL) *maxWidth = fMaxWidth;
    if (minHeight != NULL) *minHeight = fMinHeight;
    if (maxHeight != NULL) *maxHeight = fMaxHeight;
}

void BWindow::SetTitle(const char* title) {
    free(fTitle);
    fTitle = strdup(title != NULL ? title : "");
    SetName(fTitle);
}

status_t BWindow::SetLook(window_look look) {
    if (!IsOneOf(look, kLooks)) return B_BAD_VALUE;
    fLook = look;
    return B_OK;
}

status_t BWindow::SetFeel(window_feel feel) {
    if (!IsOneOf(feel, kFeels)) return B_BAD_VALUE;
    fFeel = feel;
    return B_OK;
}

// A pair that is not in the table is untyped. B_UNTYPED_WINDOW shares its pair with
// B_TITLED_WINDOW, which comes first, so a window created as untyped reports itself as titled.
window_type BWindow::Type() const {
    for (const TypeParts& parts : kTypes)
        if (parts.look == fLook && parts.feel == fFeel) return parts.type;
    return B_UNTYPED_WINDOW;
}

// An unknown type is refused here and leaves look and feel as they were, unlike in the
// constructor, which falls back.
status_t BWindow::SetType(window_type type) {
    const TypeParts* parts = FindType(type);
    if (parts == NULL) return B_BAD_VALUE;
    fLook = parts->look;
    fFeel = parts->feel;
    return B_OK;
}

status_t BWindow::SetFlags(uint32 flags) {
    fFlags = flags;
    return B_OK;
}

// The current workspace is stored as the mask 1.
void BWindow::SetWorkspaces(uint32 workspaces) {
    fWorkspaces = workspaces == B_CURRENT_WORKSPACE ? 1 : workspaces;
}

void BWindow::SetPulseRate(bigtime_t rate) {
    if (rate >= 0) fPulseRate = rate;
}

// Calls are counted. From level 1 the first Show gives 0 and reveals the window; a second gives
// -1, and then one Hide returns to 0 with the window still visible.
void BWindow::Show() {
    if (--fShowLevel == 0 && !fOffscreen) {
        {
            // The lock has its own block because Activate takes the same mutex.
            std::lock_guard<std::mutex> guard(sStackingMutex);
            if (!(fFlags & B_AVOID_FRONT)) sFrontWindow = this;
        }
        if (!(fFlags & B_AVOID_FOCUS)) Activate(true);
        fNeedsUpdate = true;
    }
    // The first Show starts the window's thread, which releases the constructor's lock.
    if (!fOffscreen) Run();
}

void BWindow::Hide() {
    // Just the step from 0 to 1 hides the window; other calls merely count.
    if (++fShowLevel != 1) return;
    Activate(false);
    std::lock_guard<std::mutex> guard(sStackingMutex);
    if (sFrontWindow == this) sFrontWindow = NULL;
}

bool BWindow::IsHidden() const { return fShowLevel > 0; }

// Returns without calling the hook if nothing changes. A hidden or minimized window cannot become
// active.
void BWindow::Activate(bool active) {
    {
        std::lock_guard<std::mutex> guard(sStackingMutex);
        if (active) {
            if (IsHidden() || fMinimized || sActiveWindow == this) return;
            sActiveWindow = this;
            if (!(fFlags & B_AVOID_FRONT)) sFrontWindow = this;
        } else {
            if (sActiveWindow != this) return;
            sActiveWindow = NULL;
        }
    }
    // Called after the lock is released, so that the hook may use IsActive, IsFront or Activate
    // without a deadlock.
    WindowActivated(active);
}

bool BWindow::IsActive() const {
    std::lock_guard<std::mutex> guard(sStackingMutex);
    return sActiveWindow == this;
}

// Front and active can differ: a window with B_AVOID_FRONT may be active without becoming the
// front one.
bool BWindow::IsFront() const {
    std::lock_guard<std::mutex> guard(sStackingMutex);
    return sFrontWindow == this;
}

bool BWindow::IsFloating() const {
    return fFeel == B_FLOATING_APP_WINDOW_FEEL || fFeel == B_FLOATING_SUBSET_WINDOW_FEEL ||
           fFeel == B_FLOATING_ALL_WINDOW_FEEL;
}

bool BWindow::IsModal() const {
    return fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL ||
           fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

void BWindow::UpdateIfNeeded() {
    if (!fNeedsUpdate) return;
    // Cleared before drawing, so that a request made during Draw is not wiped out afterwards. For
    // a hidden window the request is dropped, and Show sets the flag again.
    fNeedsUpdate = false;
    if (!IsHidden()) fTopView->DrawTree(Bounds());
}

// Called from BView::Detach, so fFocus does not keep pointing to a view that has left the window.
void BWindow::ViewDetached(BView* view) {
    if (fFocus == view) fFocus = NULL;
}
